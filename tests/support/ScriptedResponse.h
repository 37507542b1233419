// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

// What the test service does with one request. Defaults: answer 200, empty body,
// Content-Length, and keep the connection open for the next request.
struct ScriptedResponse
{
    enum class Action {
        Answer, // write the answer below
        Reset,  // abort the TCP connection at once (RST), no answer
        Close,  // close the connection gracefully, no answer
        Stall,  // keep the connection open and never answer
    };

    enum class Framing {
        ContentLength, // Content-Length header
        Chunked,       // Transfer-Encoding: chunked, one chunk per piece written
        Close,         // neither: the body ends when the connection closes
    };

    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Framing framing = Framing::ContentLength;
    bool gzip = false;      // send the body gzip-encoded, with Content-Encoding: gzip
    qint64 cutAfter = -1;   // close the connection after this many (encoded) body bytes
    qint64 pieceSize = 0;   // bytes per write; 0: as fast as the socket drains, 64 KiB pieces
    int pieceIntervalMs = 0; // > 0: one piece per interval (a slow server)
    bool firstPieceAtOnce = false; // with an interval: the first piece goes with the head
    bool closeAfter = false; // close the connection once the answer is written
    int delayMs = 0;         // > 0: wait this long before acting (a slow service)
    Action action = Action::Answer;

    ScriptedResponse &withHeader(const QByteArray &name, const QByteArray &value)
    {
        headers.append({name, value});
        return *this;
    }

    static ScriptedResponse make(int status, const QByteArray &body = {},
                                 const QByteArray &contentType = {})
    {
        ScriptedResponse response;
        response.status = status;
        response.body = body;
        if (!contentType.isEmpty())
            response.withHeader("Content-Type", contentType);
        return response;
    }

    static ScriptedResponse json(int status, const QByteArray &json)
    {
        return make(status, json, "application/json");
    }

    static ScriptedResponse reset() { return withAction(Action::Reset); }
    static ScriptedResponse closeWithoutAnswer() { return withAction(Action::Close); }
    static ScriptedResponse stall() { return withAction(Action::Stall); }

    static ScriptedResponse withAction(Action action)
    {
        ScriptedResponse response;
        response.action = action;
        return response;
    }

    static ScriptedResponse redirect(const QByteArray &location, int status = 302)
    {
        ScriptedResponse response = make(status);
        response.withHeader("Location", location);
        return response;
    }
};
