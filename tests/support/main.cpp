// SPDX-License-Identifier: GPL-3.0-or-later
// The test service as a program, for end-to-end runs of the real application:
//   quillby_test_service_main [--port N] [--key KEY] [--output FILE] [--type TYPE]
//                             [--shrink-delay-ms N] [--max-concurrent-shrinks N]
//                             [--download-half-delay-ms N] [--compression-count N]
//                             (LOG | --no-log)
// Prints "port <n>" and "ca <path>" on stdout once listening, then serves the TinyPNG-like
// script (POST /shrink with Basic auth -> 201 record; GET of its output url -> the output
// bytes; a POST of JSON options to it -> the resized or converted image) and appends each
// request to LOG as one JSON line (none with --no-log, for benchmarks of many requests).
//   --shrink-delay-ms N          wait N ms before answering each POST /shrink
//   --max-concurrent-shrinks N   answer 503 to a POST /shrink while N are in flight (0: no limit)
//   --download-half-delay-ms N   send half of each download at once and the rest N ms later,
//                                so a client can be killed mid-download
//   --compression-count N        the month's compression count to start from (Compression-Count)
#include "TestService.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

// A small real PNG, so whatever displays the result has something to show.
QByteArray defaultOutput()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(QColor(0x2e, 0x7d, 0x32));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A non-negative integer option; none (after saying why) when it is anything else.
std::optional<qint64> count(const QCommandLineParser &parser, const QString &name, qint64 max)
{
    bool ok = false;
    const qint64 value = parser.value(name).toLongLong(&ok);
    if (!ok || value < 0 || value > max) {
        fprintf(stderr, "--%s wants a whole number from 0 to %lld\n", qPrintable(name),
                static_cast<long long>(max));
        return std::nullopt;
    }
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"port", "Port to listen on (0: any free port).", "port", "0"});
    parser.addOption({"key", "The only API key accepted (default: any non-empty key).", "key"});
    parser.addOption({"output", "File whose bytes the download serves.", "file"});
    parser.addOption({"type", "Media type of the output.", "type", "image/png"});
    parser.addOption({"shrink-delay-ms", "Wait this long before answering each POST /shrink.",
                      "ms", "0"});
    parser.addOption({"max-concurrent-shrinks",
                      "Answer 503 to a POST /shrink while this many are in flight (0: no limit).",
                      "n", "0"});
    parser.addOption({"download-half-delay-ms",
                      "Send half of each download at once and the rest this much later.", "ms",
                      "0"});
    parser.addOption({"compression-count", "The month's compression count to start from.", "n",
                      "0"});
    parser.addOption({"no-log", "Write no request log."});
    parser.addPositionalArgument("log", "JSON-lines file the requests are appended to.",
                                 "(LOG | --no-log)");
    parser.process(app);
    const bool logging = !parser.isSet("no-log");
    if (parser.positionalArguments().size() != (logging ? 1 : 0))
        parser.showHelp(2);
    const std::optional<qint64> shrinkDelayMs = count(parser, "shrink-delay-ms", INT_MAX);
    const std::optional<qint64> maxShrinks = count(parser, "max-concurrent-shrinks", INT_MAX);
    const std::optional<qint64> halfDelayMs = count(parser, "download-half-delay-ms", INT_MAX);
    const std::optional<qint64> compressions =
        count(parser, "compression-count", std::numeric_limits<qint64>::max());
    if (!shrinkDelayMs || !maxShrinks || !halfDelayMs || !compressions)
        return 2;

    QByteArray output = defaultOutput();
    if (parser.isSet("output")) {
        QFile file(parser.value("output"));
        if (!file.open(QIODevice::ReadOnly)) {
            fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return 2;
        }
        output = file.readAll();
    }

    std::unique_ptr<QFile> log;
    if (logging) {
        log = std::make_unique<QFile>(parser.positionalArguments().first());
        if (!log->open(QIODevice::WriteOnly | QIODevice::Append)) {
            fprintf(stderr, "cannot open log %s\n", qPrintable(log->fileName()));
            return 2;
        }
    }

    TestService service;
    service.setKeepBodies(false);
    service.useTinyLikeScript(parser.value("key"), output, parser.value("type").toUtf8(),
                              int(*shrinkDelayMs));
    service.setMaxConcurrentShrinks(int(*maxShrinks));
    service.setDownloadHalfDelayMs(int(*halfDelayMs));
    service.setCompressionCount(*compressions);
    if (logging) {
        QObject::connect(&service, &TestService::requestReceived,
                         [&log](const RecordedRequest &request) {
            nlohmann::ordered_json headers = nlohmann::ordered_json::object();
            for (const auto &[name, value] : request.headers)
                headers[name.toStdString()] = value.toStdString();
            const nlohmann::ordered_json line = {
                {"method", request.method.toStdString()},
                {"target", request.target.toStdString()},
                {"headers", headers},
                {"body_size", request.body.size()},
                {"body_base64", request.body.toBase64().toStdString()},
            };
            log->write(QByteArray::fromStdString(line.dump()) + '\n');
            log->flush();
        });
    }

    if (!service.start(quint16(parser.value("port").toUInt()))) {
        fprintf(stderr, "cannot listen on port %s\n", qPrintable(parser.value("port")));
        return 1;
    }
    printf("port %u\nca %s\n", unsigned(service.port()), qPrintable(TestService::caFile()));
    fflush(stdout);
    return app.exec();
}
