#include "ServiceConnection.h"

#include "Gzip.h"
#include "TestService.h"

#include <QSslSocket>
#include <QTimer>

namespace {

constexpr qsizetype MaxHeadSize = 64 * 1024;
constexpr qint64 DefaultPiece = 64 * 1024;
// Keep at most this much queued in the socket; more is written as it drains.
constexpr qint64 HighWater = 256 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

ServiceConnection::ServiceConnection(QSslSocket *socket, TestService *service)
    : QObject(service)
    , m_socket(socket)
    , m_service(service)
{
    m_socket->setParent(this);
    connect(m_socket, &QIODevice::readyRead, this, &ServiceConnection::onReadyRead);
    connect(m_socket, &QSslSocket::encryptedBytesWritten, this, &ServiceConnection::pump);
    connect(m_socket, &QAbstractSocket::disconnected, this, [this] {
        m_state = State::Closing;
        if (m_pace)
            m_pace->stop();
        if (m_service)
            m_service->connectionClosed(this);
        deleteLater();
    });
    // Bytes may have arrived with the handshake already.
    QMetaObject::invokeMethod(this, &ServiceConnection::onReadyRead, Qt::QueuedConnection);
}

ServiceConnection::~ServiceConnection() = default;

void ServiceConnection::onReadyRead()
{
    if (m_state == State::Answering || m_state == State::Closing) {
        m_socket->readAll(); // one request per connection; ignore anything after it
        return;
    }
    m_buffer.append(m_socket->readAll());
    if (m_state == State::Head && !parseHead())
        return;
    if (m_state == State::Body) {
        const qint64 missing = m_bodyExpected - m_request.body.size();
        const QByteArray part = m_buffer.left(qsizetype(missing));
        m_request.body.append(part);
        m_buffer.remove(0, part.size());
        if (m_request.body.size() < m_bodyExpected)
            return;
        dispatch();
    }
}

bool ServiceConnection::parseHead()
{
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_buffer.size() > MaxHeadSize) {
            startAnswer(ScriptedResponse::make(431));
        }
        return false;
    }
    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    m_buffer.remove(0, end + 4);

    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3) {
        startAnswer(ScriptedResponse::make(400));
        return false;
    }
    m_request.method = requestLine[0];
    m_request.target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            startAnswer(ScriptedResponse::make(400));
            return false;
        }
        m_request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    if (!m_request.header("Transfer-Encoding").isEmpty()) {
        startAnswer(ScriptedResponse::make(501)); // the clients under test never stream uploads
        return false;
    }
    bool ok = true;
    const QByteArray length = m_request.header("Content-Length");
    m_bodyExpected = length.isEmpty() ? 0 : length.toLongLong(&ok);
    if (!ok || m_bodyExpected < 0) {
        startAnswer(ScriptedResponse::make(400));
        return false;
    }
    m_request.body.reserve(qsizetype(m_bodyExpected));
    m_state = State::Body;
    return true;
}

void ServiceConnection::dispatch()
{
    m_state = State::Answering;
    m_request.bodySize = m_request.body.size();
    if (!m_service) {
        m_socket->abort();
        return;
    }
    startAnswer(m_service->answer(m_request));
}

void ServiceConnection::startAnswer(const ScriptedResponse &response)
{
    m_state = State::Answering;
    m_payload = response.gzip ? Gzip::compress(response.body) : response.body;
    m_offset = 0;
    m_cut = response.cutAfter >= 0 && response.cutAfter < m_payload.size();
    m_limit = m_cut ? response.cutAfter : m_payload.size();
    m_chunked = response.framing == ScriptedResponse::Framing::Chunked;
    m_pieceSize = response.pieceSize > 0 ? response.pieceSize : DefaultPiece;
    m_intervalMs = response.pieceIntervalMs;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
        + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (response.gzip)
        head += "Content-Encoding: gzip\r\n";
    switch (response.framing) {
    case ScriptedResponse::Framing::ContentLength:
        head += "Content-Length: " + QByteArray::number(m_payload.size()) + "\r\n";
        break;
    case ScriptedResponse::Framing::Chunked:
        head += "Transfer-Encoding: chunked\r\n";
        break;
    case ScriptedResponse::Framing::Close:
        break;
    }
    head += "Connection: close\r\n\r\n";
    m_socket->write(head);

    if (m_intervalMs > 0) {
        m_pace = new QTimer(this);
        m_pace->setInterval(m_intervalMs);
        connect(m_pace, &QTimer::timeout, this, &ServiceConnection::pump);
        m_pace->start();
        return; // the first piece goes after one interval
    }
    pump();
}

void ServiceConnection::pump()
{
    if (m_state != State::Answering)
        return;
    const bool paced = m_intervalMs > 0;
    const bool tick = paced && sender() == m_pace;
    if (paced && !tick && m_offset < m_limit)
        return; // paced pieces go out on the timer only

    while (m_offset < m_limit
           && m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite() < HighWater) {
        const qint64 piece = qMin(m_pieceSize, m_payload.size() - m_offset);
        const qint64 sent = qMin(piece, m_limit - m_offset);
        if (m_chunked)
            m_socket->write(QByteArray::number(piece, 16) + "\r\n");
        m_socket->write(m_payload.constData() + m_offset, sent);
        if (m_chunked && sent == piece)
            m_socket->write("\r\n");
        m_offset += sent;
        if (paced)
            break;
    }
    if (m_offset < m_limit)
        return;
    if (m_pace)
        m_pace->stop();
    if (!m_cut && m_chunked) {
        m_socket->write("0\r\n\r\n");
        m_chunked = false;
    }
    // Close once everything queued has reached the wire.
    if (m_socket->bytesToWrite() == 0 && m_socket->encryptedBytesToWrite() == 0)
        finish(m_cut);
}

void ServiceConnection::finish(bool cut)
{
    Q_UNUSED(cut);
    m_state = State::Closing;
    m_socket->disconnectFromHost();
}
