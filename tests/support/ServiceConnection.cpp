// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceConnection.h"

#include "Gzip.h"
#include "TestService.h"

#include <QSslSocket>
#include <QTimer>

#include <sys/socket.h>

namespace {

// Runs one HTTP/1.1 connection as a state machine over a TLS socket. Incoming bytes gather in a
// buffer, from which processInput takes a head and then a body; the service's scripted response
// then passes through act, perform and startAnswer to pump, which writes it as the socket drains.
// When the last byte is out, answered either closes the connection or goes back for the next
// request. m_state is what the socket and timer callbacks check before acting, so a late one does
// no harm. Whichever path ends the connection, closed does the teardown once.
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
    case 431: return "Request Header Fields Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Whether a comma-separated header value holds the token.
bool hasToken(const QByteArray &value, QByteArrayView token)
{
    // Compares whole trimmed parts, so "keep-alive, Close" holds "close" but "closed" does not. An
    // empty value gives one empty part and no match.
    for (const QByteArray &part : value.split(',')) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

ServiceConnection::ServiceConnection(QSslSocket *socket, TestService *service)
    : QObject(service)
    , m_socket(socket)
    , m_service(service)
    , m_pace(new QTimer(this))
    , m_idle(new QTimer(this))
{
    // The socket arrives owned by the server; as a child of this object it is destroyed together
    // with the connection.
    m_socket->setParent(this);
    m_idle->setSingleShot(true);
    // A coarse timer may fire 5% early; a paced answer's pauses are promised minimums.
    m_pace->setTimerType(Qt::PreciseTimer);
    // Fires only in the states that wait for the client's bytes. act() stops the timer, so neither
    // a long delay nor a stall is cut short by it.
    connect(m_idle, &QTimer::timeout, this, [this] {
        if (m_state == State::Head || m_state == State::Body || m_state == State::Draining)
            closeGracefully();
    });
    // If the socket is too full when the tick comes, the flag stays set and the piece goes out on
    // a later encryptedBytesWritten. Missed ticks do not add up, as the flag holds one piece at
    // most.
    connect(m_pace, &QTimer::timeout, this, [this] {
        m_pieceDue = true;
        pump();
    });
    connect(m_socket, &QIODevice::readyRead, this, &ServiceConnection::onReadyRead);
    // The encrypted signal is the one that tells when bytes have left the TLS layer, which is what
    // pump needs to see an answer finished.
    connect(m_socket, &QSslSocket::encryptedBytesWritten, this, &ServiceConnection::pump);
    connect(m_socket, &QAbstractSocket::disconnected, this, &ServiceConnection::closed);
    startIdleTimer();
    // Bytes may have arrived with the handshake already, and the client may have gone since.
    QMetaObject::invokeMethod(this, [this] {
        // Must run from the event loop, not inside the constructor: closed() takes this object off
        // the service's list, and the service appends it only after the constructor has returned.
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            closed();
        else
            onReadyRead();
    }, Qt::QueuedConnection);
}

ServiceConnection::~ServiceConnection() = default;

void ServiceConnection::retire()
{
    // The flag is read again when an answer starts and when the next request would be awaited. A
    // partly received head counts as a request in progress, so it is still answered.
    m_retired = true;
    if (m_state == State::Head && m_buffer.isEmpty())
        closeGracefully();
}

void ServiceConnection::onReadyRead()
{
    // Read even when stalled or closing, so that the bytes are thrown away. While delaying or
    // answering they are kept as the start of the next request.
    const QByteArray data = m_socket->readAll();
    if (m_state == State::Stalled || m_state == State::Closing)
        return;
    m_buffer.append(data);
    if (m_state == State::Head || m_state == State::Body || m_state == State::Draining)
        startIdleTimer();
    processInput();
}

void ServiceConnection::processInput()
{
    // Done before looking at the state, because the rest of an upload may arrive while its early
    // answer is still being written. With 1000 bytes to drop and 1200 buffered, the last 200 stay
    // as the next request.
    if (m_discard > 0) {
        const qsizetype dropped = qsizetype(qMin<qint64>(m_discard, m_buffer.size()));
        m_buffer.remove(0, dropped);
        m_discard -= dropped;
    }
    // Each step may change the state, so it is looked at again until more bytes are needed or an
    // answer is under way.
    for (;;) {
        switch (m_state) {
        case State::Head:
            if (!parseHead())
                return;
            break;
        case State::Body:
            if (!takeBody())
                return;
            dispatch();
            break;
        case State::Draining:
            if (m_discard > 0)
                return;
            waitForRequest();
            break;
        default:
            return; // the rest waits until the current answer is written
        }
    }
}

bool ServiceConnection::parseHead()
{
    // Tolerate blank lines between requests.
    qsizetype blank = 0;
    while (m_buffer.mid(blank, 2) == "\r\n")
        blank += 2;
    m_buffer.remove(0, blank);

    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        // Without the end of the head there is no telling where a next request would begin, so
        // this answer closes the connection, as do the other malformed heads below.
        if (m_buffer.size() > MaxHeadSize) {
            act(ScriptedResponse::make(431), true);
            return true;
        }
        return false;
    }
    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    m_buffer.remove(0, end + 4);

    m_request = RecordedRequest();
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // Exactly method, target and version; a doubled space gives an empty fourth part and a 400.
    if (requestLine.size() != 3) {
        act(ScriptedResponse::make(400), true);
        return true;
    }
    m_request.method = requestLine[0];
    m_request.target = requestLine[1];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        // Rejects both a line without a colon (-1) and one with an empty name (0).
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            act(ScriptedResponse::make(400), true);
            return true;
        }
        m_request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    const QByteArray connection = m_request.header("Connection");
    // HTTP/1.1 stays open unless told to close; HTTP/1.0 closes unless told to keep alive.
    m_requestCloses = hasToken(connection, "close")
        || (requestLine[2] == "HTTP/1.0" && !hasToken(connection, "keep-alive"));
    if (!m_request.header("Transfer-Encoding").isEmpty()) {
        act(ScriptedResponse::make(501), true); // the clients under test never stream uploads
        return true;
    }
    bool ok = true;
    const QByteArray length = m_request.header("Content-Length");
    // ok stays true when the header is absent, which means no body; text that is not a number sets
    // it to false.
    m_bodyExpected = length.isEmpty() ? 0 : length.toLongLong(&ok);
    if (!ok || m_bodyExpected < 0) {
        act(ScriptedResponse::make(400), true);
        return true;
    }
    // Only a hint, capped at 64 MiB so that a huge declared length does not claim its memory up
    // front.
    m_request.body.reserve(qsizetype(qMin<qint64>(m_bodyExpected, 64 << 20)));
    m_state = State::Body;
    // Takes the body bytes already buffered before the early answer is considered, so m_discard
    // counts only what has yet to arrive: 300 of 1000 bytes here leave 700 to drop.
    const bool complete = takeBody();

    if (m_service) {
        if (std::optional<ScriptedResponse> early = m_service->answerHead(m_request)) {
            // The rest of the body is dropped as it arrives, so the connection stays usable.
            m_request.bodySize = m_request.body.size();
            m_discard = m_bodyExpected - m_request.bodySize;
            // An early answer bypasses TestService::answer, which otherwise does the recording.
            m_service->record(m_request);
            act(*early, false);
            return true;
        }
    }
    // Sent only when body bytes are still outstanding and no early answer was given; a client
    // waiting for it would otherwise hold its body back.
    if (!complete && hasToken(m_request.header("Expect"), "100-continue"))
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    return true;
}

bool ServiceConnection::takeBody()
{
    // Bounds what is taken, so bytes of a pipelined request stay in the buffer. When the body is
    // already complete this is 0 and the call changes nothing.
    const qint64 missing = m_bodyExpected - m_request.body.size();
    const QByteArray part = m_buffer.left(qsizetype(missing));
    m_request.body.append(part);
    m_buffer.remove(0, part.size());
    return m_request.body.size() >= m_bodyExpected;
}

void ServiceConnection::dispatch()
{
    m_request.bodySize = m_request.body.size();
    if (!m_service) {
        resetConnection();
        return;
    }
    // For an accepted upload the service puts its slot into m_inFlight, which is then held through
    // any scripted delay.
    act(m_service->answer(m_request, m_inFlight), false);
}

void ServiceConnection::act(const ScriptedResponse &response, bool close)
{
    m_idle->stop();
    // A stall skips the delay, as the client sees silence either way.
    if (response.delayMs <= 0 || response.action == ScriptedResponse::Action::Stall) {
        perform(response, close);
        return;
    }
    // The connection may close during the wait; the state check in the callback then drops the
    // response.
    m_state = State::Delaying;
    QTimer::singleShot(response.delayMs, this, [this, response, close] {
        if (m_state == State::Delaying)
            perform(response, close);
    });
}

void ServiceConnection::perform(const ScriptedResponse &response, bool close)
{
    // Freed before the first byte is written, so a client that reacts to the answer with another
    // upload finds the slot free.
    m_inFlight.reset();
    switch (response.action) {
    case ScriptedResponse::Action::Answer:
        startAnswer(response, close);
        return;
    case ScriptedResponse::Action::Reset:
        resetConnection();
        return;
    case ScriptedResponse::Action::Close:
        closeGracefully();
        return;
    case ScriptedResponse::Action::Stall:
        m_state = State::Stalled;
        m_buffer.clear();
        return;
    }
}

void ServiceConnection::startAnswer(const ScriptedResponse &response, bool close)
{
    m_state = State::Answering;
    m_payload = response.gzip ? Gzip::compress(response.body) : response.body;
    m_offset = 0;
    // A cut at or beyond the payload's end is no cut. With 100 encoded bytes and cutAfter 40,
    // sending stops at 40 while Content-Length still says 100, so the client sees a broken
    // transfer.
    m_cut = response.cutAfter >= 0 && response.cutAfter < m_payload.size();
    m_limit = m_cut ? response.cutAfter : m_payload.size();
    m_chunked = response.framing == ScriptedResponse::Framing::Chunked;
    m_pieceSize = response.pieceSize > 0 ? response.pieceSize : DefaultPiece;
    m_intervalMs = response.pieceIntervalMs;
    // Only a length or chunks let the client see where this answer ends and the next begins.
    m_closeAfter = close || m_requestCloses || m_retired || response.closeAfter || m_cut
        || response.framing == ScriptedResponse::Framing::Close;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
        + reasonPhrase(response.status) + "\r\n";
    bool ownConnectionHeader = false;
    // A scripted Connection header replaces the one added below, and its "close" is obeyed.
    for (const auto &[name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
        if (name.compare("Connection", Qt::CaseInsensitive) == 0) {
            ownConnectionHeader = true;
            m_closeAfter = m_closeAfter || hasToken(value, "close");
        }
    }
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
    if (m_closeAfter && !ownConnectionHeader)
        head += "Connection: close\r\n";
    head += "\r\n";
    m_socket->write(head);

    m_pieceDue = m_intervalMs <= 0 || response.firstPieceAtOnce;
    if (m_intervalMs > 0) {
        m_pace->setInterval(m_intervalMs);
        m_pace->start();
    }
    pump();
}

void ServiceConnection::pump()
{
    if (m_state != State::Answering)
        return;
    const bool paced = m_intervalMs > 0;
    // Once everything is sent this must fall through, or the completion check at the end would not
    // be reached.
    if (paced && !m_pieceDue && m_offset < m_limit)
        return; // paced pieces go out on the timer only

    while (m_offset < m_limit
           && m_socket->bytesToWrite() + m_socket->encryptedBytesToWrite() < HighWater) {
        // piece is what the chunk header promises, sent what really goes out. With pieces of 100,
        // a payload of 250 and a cut at 130, the second chunk announces 64 (hex for 100) but
        // carries 30 bytes and no closing line break.
        const qint64 piece = qMin(m_pieceSize, m_payload.size() - m_offset);
        const qint64 sent = qMin(piece, m_limit - m_offset);
        if (m_chunked)
            m_socket->write(QByteArray::number(piece, 16) + "\r\n");
        m_socket->write(m_payload.constData() + m_offset, sent);
        if (m_chunked && sent == piece)
            m_socket->write("\r\n");
        m_offset += sent;
        if (paced) {
            m_pieceDue = false;
            break;
        }
    }
    if (m_offset < m_limit)
        return;
    m_pace->stop();
    // pump runs again while the socket drains, so clearing m_chunked keeps the last chunk from
    // being written twice. A cut answer ends without it.
    if (!m_cut && m_chunked) {
        m_socket->write("0\r\n\r\n");
        m_chunked = false;
    }
    // Done once everything queued has reached the wire.
    if (m_socket->bytesToWrite() == 0 && m_socket->encryptedBytesToWrite() == 0)
        answered();
}

void ServiceConnection::answered()
{
    m_payload.clear();
    if (m_closeAfter) {
        closeGracefully();
        return;
    }
    // The early answer is out before the upload has ended; the rest must be dropped before a new
    // head can be read.
    if (m_discard > 0) {
        m_state = State::Draining;
        startIdleTimer();
    } else {
        waitForRequest();
    }
    // A pipelined request may be waiting in the buffer already.
    QMetaObject::invokeMethod(this, &ServiceConnection::processInput, Qt::QueuedConnection);
}

void ServiceConnection::waitForRequest()
{
    // retire() may have been called after startAnswer decided to keep the connection open.
    if (m_retired) {
        closeGracefully();
        return;
    }
    m_state = State::Head;
    m_request = RecordedRequest();
    m_bodyExpected = 0;
    m_requestCloses = false;
    startIdleTimer();
}

void ServiceConnection::startIdleTimer()
{
    // Zero, or a service that is gone, means no idle limit.
    const int ms = m_service ? m_service->idleTimeoutMs() : 0;
    if (ms > 0)
        m_idle->start(ms);
    else
        m_idle->stop();
}

void ServiceConnection::closeGracefully()
{
    m_state = State::Closing;
    m_idle->stop();
    m_pace->stop();
    m_buffer.clear();
    // Lets queued data go out before closing. A socket that is already unconnected emits no
    // further signal, hence the direct call to closed().
    m_socket->disconnectFromHost();
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        closed();
}

void ServiceConnection::resetConnection()
{
    m_state = State::Closing;
    // Zero linger makes close() send RST, so the client sees a reset, not an orderly end.
    const qintptr fd = m_socket->socketDescriptor();
    if (fd >= 0) {
        const linger immediate{1, 0};
        ::setsockopt(int(fd), SOL_SOCKET, SO_LINGER, &immediate, sizeof immediate);
    }
    // Throws queued data away. The signal it may emit and the call below can both reach closed(),
    // which acts on the first.
    m_socket->abort();
    closed();
}

void ServiceConnection::closed()
{
    if (m_closed)
        return;
    m_closed = true;
    m_state = State::Closing;
    m_inFlight.reset();
    m_idle->stop();
    m_pace->stop();
    if (m_service) {
        m_service->socketEnded(m_socket);
        m_service->connectionClosed(this);
    }
    // Deferred because this can run inside a signal of the socket, a child that would be destroyed
    // along with this object.
    deleteLater();
}
