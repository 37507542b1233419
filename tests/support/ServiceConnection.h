// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordedRequest.h"
#include "ScriptedResponse.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QSslSocket;
class QTimer;
class TestService;

// One accepted connection of the test service: parses requests incrementally, records each,
// then acts as scripted: writes the answer with back-pressure (and pacing or a cut when
// asked), resets, closes, or stalls. After an answer that does not close the connection, it
// goes on with the next request (keep-alive; pipelined bytes wait in the buffer).
class ServiceConnection : public QObject
{
    Q_OBJECT
public:
    ServiceConnection(QSslSocket *socket, TestService *service);
    ~ServiceConnection() override;

    // Close as soon as no request is in progress (at once when idle).
    void retire();

private:
    enum class State {
        Head,      // waiting for a request head
        Body,      // reading a request body
        Delaying,  // the scripted delay before acting
        Answering, // writing an answer
        Draining,  // answered early; dropping the rest of the request body
        Stalled,   // never answering
        Closing,
    };

    void onReadyRead();
    void processInput();
    bool parseHead();
    bool takeBody();
    void dispatch();
    void act(const ScriptedResponse &response, bool close);
    void perform(const ScriptedResponse &response, bool close);
    void startAnswer(const ScriptedResponse &response, bool close);
    void pump();
    void answered();
    void waitForRequest();
    void startIdleTimer();
    void closeGracefully();
    void resetConnection();
    void closed();

    QSslSocket *m_socket;
    QPointer<TestService> m_service;
    QTimer *m_pace = nullptr;
    QTimer *m_idle = nullptr;

    State m_state = State::Head;
    bool m_closed = false;
    QByteArray m_buffer;
    RecordedRequest m_request;
    qint64 m_bodyExpected = 0;
    qint64 m_discard = 0;        // request body bytes still to drop after an early answer
    bool m_requestCloses = false; // the request asked to close after its answer
    bool m_retired = false;

    QByteArray m_payload; // encoded body
    qint64 m_offset = 0;
    qint64 m_limit = 0;   // where sending stops (payload size, or the cut)
    bool m_cut = false;
    bool m_chunked = false;
    bool m_closeAfter = false;
    qint64 m_pieceSize = 0;
    int m_intervalMs = 0;
    bool m_pieceDue = false; // paced: the next piece may go as soon as the socket takes it
    // Held from dispatch until the answer starts or the connection ends, so the service
    // knows which uploads are still in flight.
    std::shared_ptr<void> m_inFlight;
};
