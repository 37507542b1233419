// SPDX-License-Identifier: GPL-3.0-or-later
#include "TinyImageInfo.h"

#include <QtTest>

using nlohmann::ordered_json;

// The result record read from and written to the service's JSON.
class TestTinyImageInfo : public QObject
{
    Q_OBJECT

private slots:
    // Only declared here, so that moc sees the slots; the bodies sit further down in a block
    // hidden from it.
    void fromJson_data();
    void fromJson();
    void fromJsonFields();
    void fromJsonFails_data();
    void fromJsonFails();
    void toJson();
    void fromAnswer_data();
    void fromAnswer();
    void fromAnswerFails_data();
    void fromAnswerFails();
};

namespace {

// An answer holding `levels` nested containers in all: {"deep":[[...]]}.
QByteArray nested(int levels)
{
    // The object is the first level and the arrays are the rest: nested(3) gives {"deep":[[]]}. At
    // least 2 is needed, since 1 would leave the key without a value.
    return "{\"deep\":" + QByteArray(levels - 1, '[') + QByteArray(levels - 1, ']') + "}";
}

} // namespace

// moc cannot read the raw string literals below.
#ifndef Q_MOC_RUN
// Readings that succeed, shown by the record's own writing.
void TestTinyImageInfo::fromJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("written");

    // The line break and spaces in the input are gone from the written form, which is compact.
    QTest::newRow("full record")
        << QByteArray(R"({"input":{"size":2000,"type":"image/png"},"output":{"size":1500,
            "type":"image/png","width":64,"height":32,"ratio":0.75,"url":"https://x.test/o"}})")
        << QByteArray(R"({"input":{"size":2000,"type":"image/png"},"output":{"size":1500,)"
                      R"("type":"image/png","width":64,"height":32,"ratio":0.75,"url":"https://x.test/o"}})");
    QTest::newRow("empty object") << QByteArray("{}") << QByteArray("{}");
    // A null part counts as absent and is left out, unlike a null field inside a part, which is
    // written as null.
    QTest::newRow("parts null") << QByteArray(R"({"input":null,"output":null})") << QByteArray("{}");
    QTest::newRow("optional fields null")
        << QByteArray(R"({"output":{"size":1,"type":null,"width":null,"height":null,"ratio":null,"url":null}})")
        << QByteArray(R"({"output":{"size":1,"type":null,"width":null,"height":null,"ratio":null,"url":null}})");
    // Zero is a valid size. Only the size is required; the optional fields come out as null.
    QTest::newRow("only sizes") << QByteArray(R"({"input":{"size":0},"output":{"size":9}})")
                                << QByteArray(R"({"input":{"size":0,"type":null},"output":{"size":9,)"
                                              R"("type":null,"width":null,"height":null,"ratio":null,"url":null}})");
    // A whole number is accepted for the ratio but kept as a double, so 1 comes back as 1.0.
    QTest::newRow("ratio written 1") << QByteArray(R"({"output":{"size":5,"ratio":1}})")
                                     << QByteArray(R"({"output":{"size":5,"type":null,"width":null,)"
                                                   R"("height":null,"ratio":1.0,"url":null}})");
    QTest::newRow("ratio with exponent") << QByteArray(R"({"output":{"size":5,"ratio":5e-1}})")
                                         << QByteArray(R"({"output":{"size":5,"type":null,"width":null,)"
                                                       R"("height":null,"ratio":0.5,"url":null}})");
    // The written order is fixed: input before output and size first, however the keys arrived.
    // Unknown keys are lost on the way, inside a part as well as outside.
    QTest::newRow("unknown keys ignored, order kept")
        << QByteArray(R"({"zz":1,"output":{"url":"u","extra":[],"size":3},"input":{"type":"t","size":4}})")
        << QByteArray(R"({"input":{"size":4,"type":"t"},"output":{"size":3,"type":null,"width":null,)"
                      R"("height":null,"ratio":null,"url":"u"}})");
    // 2^63 - 1, the most a qint64 holds; it must come through without passing through a double,
    // which would round it.
    QTest::newRow("largest size") << QByteArray(R"({"input":{"size":9223372036854775807}})")
                                  << QByteArray(R"({"input":{"size":9223372036854775807,"type":null}})");
    // Reading checks the type and range of a size, not its sign.
    QTest::newRow("negative size") << QByteArray(R"({"input":{"size":-1}})")
                                   << QByteArray(R"({"input":{"size":-1,"type":null}})");
    QTest::newRow("text beyond ASCII") << QByteArray(R"({"input":{"size":1,"type":"bild/ü"}})")
                                       << QByteArray(R"({"input":{"size":1,"type":"bild/ü"}})");
}

void TestTinyImageInfo::fromJson()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, written);
    const TinyImageInfo info = TinyImageInfo::fromJson(ordered_json::parse(json.toStdString()));
    // Compared as text, not as JSON values, so key order and number format count too.
    QCOMPARE(QByteArray::fromStdString(info.toJson().dump()), written);
}

// Typed fields hold what the JSON said.
void TestTinyImageInfo::fromJsonFields()
{
    const TinyImageInfo info = TinyImageInfo::fromJson(ordered_json::parse(
        R"({"input":{"size":2000,"type":"image/png"},"output":{"size":1500,"type":"image/webp",)"
        R"("width":64,"height":32,"ratio":0.75,"url":"https://x.test/o"}})"));
    // Both parts must be there before the lines below dereference them.
    QVERIFY(info.input && info.output);
    QCOMPARE(info.input->size, 2000);
    QCOMPARE(info.input->type, std::optional<QString>(QStringLiteral("image/png")));
    QCOMPARE(info.output->size, 1500);
    // Differs from the input's type, so a mix-up of the two parts would show.
    QCOMPARE(info.output->type, std::optional<QString>(QStringLiteral("image/webp")));
    QCOMPARE(info.output->width, std::optional<qint64>(64));
    QCOMPARE(info.output->height, std::optional<qint64>(32));
    QCOMPARE(info.output->ratio, std::optional<double>(0.75));
    QCOMPARE(info.output->url, std::optional<QString>(QStringLiteral("https://x.test/o")));
}

// Readings that fail as a whole.
void TestTinyImageInfo::fromJsonFails_data()
{
    QTest::addColumn<QByteArray>("json");
    // The array holds a good record, which is still not looked for inside it.
    QTest::newRow("not an object") << QByteArray(R"([{"input":{"size":1}}])");
    QTest::newRow("input not an object") << QByteArray(R"({"input":[1]})");
    QTest::newRow("output a string") << QByteArray(R"({"output":"x"})");
    QTest::newRow("input without size") << QByteArray(R"({"input":{"type":"image/png"}})");
    // For the size, null is no better than a missing key; the optional fields do accept it.
    QTest::newRow("output size null") << QByteArray(R"({"output":{"size":null}})");
    QTest::newRow("size as text") << QByteArray(R"({"input":{"size":"12"}})");
    // 12.0 is a whole number, but JSON text with a fraction parses as floating point and is
    // refused. 1e3 in the next row fails for the same reason.
    QTest::newRow("size with fraction") << QByteArray(R"({"input":{"size":12.0}})");
    QTest::newRow("size with exponent") << QByteArray(R"({"output":{"size":1e3}})");
    // 2^63, one more than a qint64 holds. The parser can still keep it as an unsigned number, so
    // the range has to be checked or it would wrap to a negative size.
    QTest::newRow("size beyond 64 bits") << QByteArray(R"({"input":{"size":9223372036854775808}})");
    QTest::newRow("width with fraction") << QByteArray(R"({"output":{"size":1,"width":1.5}})");
    QTest::newRow("height as text") << QByteArray(R"({"output":{"size":1,"height":"2"}})");
    QTest::newRow("ratio as text") << QByteArray(R"({"output":{"size":1,"ratio":"0.5"}})");
    // A boolean is not taken as 1.
    QTest::newRow("ratio true") << QByteArray(R"({"output":{"size":1,"ratio":true}})");
    QTest::newRow("type a number") << QByteArray(R"({"input":{"size":1,"type":7}})");
    QTest::newRow("url an object") << QByteArray(R"({"output":{"size":1,"url":{}}})");
    // A bad part spoils the whole record; the good input is not returned by itself.
    QTest::newRow("good input, bad output")
        << QByteArray(R"({"input":{"size":1},"output":{"size":1,"url":1}})");
}

void TestTinyImageInfo::fromJsonFails()
{
    QFETCH(QByteArray, json);
    // Parsed outside the check below, so that a syntax slip in a row cannot pass for the expected
    // exception.
    const ordered_json value = ordered_json::parse(json.toStdString());
    QVERIFY_THROWS_EXCEPTION(std::exception, TinyImageInfo::fromJson(value));
}

// Writing: key order, nulls for absent fields, absent parts left out.
void TestTinyImageInfo::toJson()
{
    TinyImageInfo info;
    // A record with neither part is an empty object, not one with two nulls.
    QCOMPARE(info.toJson().dump(), std::string("{}"));

    Output output;
    output.size = 10;
    // A whole ratio must be written as 1.0, keeping it a floating-point number in the JSON.
    output.ratio = 1.0;
    info.output = output;
    QCOMPARE(info.toJson().dump(),
             std::string(R"({"output":{"size":10,"type":null,"width":null,"height":null,"ratio":1.0,"url":null}})"));

    // Set after the output on purpose: it must still be written first.
    Input input;
    input.size = 20;
    input.type = QStringLiteral("image/jpeg");
    info.input = input;
    const ordered_json json = info.toJson();
    QCOMPARE(json.dump(),
             std::string(R"({"input":{"size":20,"type":"image/jpeg"},"output":{"size":10,)"
                         R"("type":null,"width":null,"height":null,"ratio":1.0,"url":null}})"));
    // What is written reads back the same.
    QCOMPARE(TinyImageInfo::fromJson(json).toJson(), json);
}

// Answer bodies that give a record, shown by the record's own writing.
void TestTinyImageInfo::fromAnswer_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("record") << QByteArray(R"({"input":{"size":2,"type":"image/png"}})")
                            << QByteArray(R"({"input":{"size":2,"type":"image/png"}})");
    // The three bytes of a UTF-8 byte order mark in front of the JSON are accepted and skipped.
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{\"input\":{\"size\":2}}")
                                     << QByteArray(R"({"input":{"size":2,"type":null}})");
    QTest::newRow("spaces around") << QByteArray(" \r\n{\"output\":{\"size\":1}}\n")
                                   << QByteArray(R"({"output":{"size":1,"type":null,"width":null,)"
                                                 R"("height":null,"ratio":null,"url":null}})");
    // Exactly at the limit is still allowed. The only key is unknown, so the record that comes out
    // is empty.
    QTest::newRow("deepest allowed") << nested(TinyImageInfo::MaxAnswerDepth) << QByteArray("{}");
}

void TestTinyImageInfo::fromAnswer()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, written);
    QString why;
    // Starts out discarded, a state no parsed text has, so the comparison at the end proves that
    // it was filled in.
    ordered_json parsed(ordered_json::value_t::discarded);
    const std::optional<TinyImageInfo> info = TinyImageInfo::fromAnswer(body, &why, &parsed);
    QVERIFY2(info, qPrintable(why));
    QCOMPARE(QByteArray::fromStdString(info->toJson().dump()), written);
    // The caller gets the document as it was sent, unknown keys included, not the record written
    // back. A byte order mark is cut off before the comparison.
    QCOMPARE(parsed, ordered_json::parse(body.startsWith("\xef\xbb\xbf") ? body.mid(3) : body));
}

// Answer bodies that give no record: why, and whether the JSON parsed before the record failed.
void TestTinyImageInfo::fromAnswerFails_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("parsed");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("parse error") << false;
    // 0xC3 opens a two-byte character, but a quote follows instead of the second byte.
    QTest::newRow("not UTF-8") << QByteArray("{\"input\":{\"size\":1,\"type\":\"\xc3\"}}")
                               << QStringLiteral("not valid UTF-8") << false;
    // The first two bytes of a three-byte character. The JSON is unfinished as well, yet the
    // encoding is the reason given.
    QTest::newRow("cut inside a character") << QByteArray("{\"x\":\"\xe2\x82")
                                            << QStringLiteral("not valid UTF-8") << false;
    // The length is passed because a QByteArray made from the text alone would end at the NUL: 20
    // bytes of record, the NUL and one brace make 22.
    QTest::newRow("NUL after the record") << QByteArray("{\"input\":{\"size\":1}}\0{", 22)
                                          << QStringLiteral("NUL byte") << false;
    // One complete document must fill the body; a second one after it is an error, not ignored.
    QTest::newRow("two documents") << QByteArray("{}{}") << QStringLiteral("parse error") << false;
    // The expected text holds the number, so changing MaxAnswerDepth means changing this row too.
    QTest::newRow("one level too deep") << nested(TinyImageInfo::MaxAnswerDepth + 1)
                                        << QStringLiteral("nested deeper than 32 levels") << false;
    // Never closed, so it is also bad JSON, but the depth is what gets reported.
    QTest::newRow("array bomb") << QByteArray(100000, '[') << QStringLiteral("nested deeper") << false;
    // From here on the text is valid JSON and only the record fails, so the caller still receives
    // the parsed document.
    QTest::newRow("not an object") << QByteArray("[]") << QStringLiteral("must be a JSON object") << true;
    QTest::newRow("size with fraction") << QByteArray(R"({"input":{"size":1.5}})")
                                        << QStringLiteral("\"size\" must be an integer") << true;
}

void TestTinyImageInfo::fromAnswerFails()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    QFETCH(bool, parsed);
    QString why;
    ordered_json document(ordered_json::value_t::discarded);
    QVERIFY(!TinyImageInfo::fromAnswer(body, &why, &document));
    // The reason need only contain the row's text, which lets a row give just the telling part of
    // a longer message.
    QVERIFY2(why.contains(reason), qPrintable(why));
    // Still discarded means the text never became JSON; filled in means it did, and the record was
    // refused afterwards.
    QCOMPARE(!document.is_discarded(), parsed);
    // The reason is optional.
    QVERIFY(!TinyImageInfo::fromAnswer(body));
}
#endif

QTEST_GUILESS_MAIN(TestTinyImageInfo)
#include "tst_tiny_image_info.moc"
