#pragma once

#include "RecordedRequest.h"
#include "ScriptedResponse.h"

#include <QObject>
#include <QPointer>

class QSslSocket;
class QTimer;
class TestService;

// One accepted connection of the test service: parses one request incrementally, records
// it, then writes the scripted answer with back-pressure (and pacing or a cut when asked),
// and closes. One request per connection.
class ServiceConnection : public QObject
{
    Q_OBJECT
public:
    ServiceConnection(QSslSocket *socket, TestService *service);
    ~ServiceConnection() override;

private:
    void onReadyRead();
    bool parseHead();
    void dispatch();
    void startAnswer(const ScriptedResponse &response);
    void pump();
    void finish(bool cut);

    QSslSocket *m_socket;
    QPointer<TestService> m_service;
    QTimer *m_pace = nullptr;

    enum class State { Head, Body, Answering, Closing } m_state = State::Head;
    QByteArray m_buffer;
    RecordedRequest m_request;
    qint64 m_bodyExpected = 0;

    QByteArray m_payload; // encoded body
    qint64 m_offset = 0;
    qint64 m_limit = 0;   // where sending stops (payload size, or the cut)
    bool m_cut = false;
    bool m_chunked = false;
    qint64 m_pieceSize = 0;
    int m_intervalMs = 0;
};
