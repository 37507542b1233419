// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest Qt Quick Controls window, in the Material style like quillby: the yardstick for
// quillby's start-up in bench_startup.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    visible: true
    width: 640
    height: 480
    title: "minimal"
    Label { anchors.centerIn: parent; text: "Hello" }
}
)");
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
