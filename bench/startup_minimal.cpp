// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest Qt Quick Controls window, in the Material style like quillby: the yardstick for
// quillby's start-up in bench_startup. It has quillby's first size: a software renderer's first
// frame costs more for more pixels, which is not start-up work either program could leave out.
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
    width: 900
    height: 600
    title: "minimal"
    Label { anchors.centerIn: parent; text: "Hello" }
}
)");
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
