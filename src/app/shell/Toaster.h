// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The one way the application shows a short message. C++ and QML both call toastMessage();
// the ToastLayer in the window listens and draws each toast on its own timeline.
class Toaster : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static Toaster &instance();
    // QML gets the process instance, so a toast asked for in C++ shows in the window too.
    static Toaster *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Returns at once; the toast lives and ends by itself.
    Q_INVOKABLE void toastMessage(const QString &text);

signals:
    void toastRequested(const QString &text);

private:
    explicit Toaster(QObject *parent = nullptr);
};
