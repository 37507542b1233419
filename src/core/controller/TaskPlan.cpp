// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskPlan.h"

#include "FileExtention.h"

#include <QFileInfo>

TaskPlan::TaskPlan(Parts parts)
    : m_parts(std::move(parts))
{
}

std::optional<QString> TaskPlan::targetFolder() const
{
    QString outputFolder;
    if (!m_parts.placement.besideOriginal()) {
        if (!m_parts.outputFolder)
            return std::nullopt;
        outputFolder = *m_parts.outputFolder;
    }
    return m_parts.placement.targetFolder(outputFolder, m_parts.original, m_parts.sourceRoot);
}

std::optional<QString> TaskPlan::recordedFolder() const
{
    QString outputFolder;
    if (!m_parts.placement.besideOriginal()) {
        if (!m_parts.outputFolder)
            return std::nullopt;
        outputFolder = QFileInfo(*m_parts.outputFolder).absoluteFilePath();
    }
    return QFileInfo(m_parts.placement.targetFolder(outputFolder, m_parts.original, m_parts.sourceRoot))
        .absoluteFilePath();
}

QString TaskPlan::targetName() const
{
    return m_parts.placement.targetName(FileExtention::fileName(m_parts.original));
}

QString TaskPlan::optionsKey(Compressor::Engine engine) const
{
    return m_parts.placement.optionsKey(m_parts.options, engine == Compressor::Engine::Local);
}

QString TaskPlan::twinKey(const QByteArray &sha256, qint64 size) const
{
    // The local key holds every option, the quality and the size limit included, and names no
    // engine of the route: twins wait for each other under any choice.
    return QString::fromLatin1(sha256.toHex()) + QLatin1Char(':') + QString::number(size) + QLatin1Char(':')
        + m_parts.placement.optionsKey(m_parts.options, true);
}
