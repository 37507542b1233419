// SPDX-License-Identifier: GPL-3.0-or-later
#include "Toaster.h"

#include <QJSEngine>

Toaster::Toaster(QObject *parent)
    : QObject(parent)
{
}

Toaster &Toaster::instance()
{
    // Never deleted: QML engines keep a pointer to it until they go away.
    static Toaster *const toaster = new Toaster;
    return *toaster;
}

Toaster *Toaster::create(QQmlEngine *, QJSEngine *)
{
    Toaster *toaster = &instance();
    QJSEngine::setObjectOwnership(toaster, QJSEngine::CppOwnership);
    return toaster;
}

void Toaster::toastMessage(const QString &text)
{
    emit toastRequested(text);
}
