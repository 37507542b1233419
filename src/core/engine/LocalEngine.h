// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Compressor.h"
#include "MemoryBudget.h"

#include <QtGlobal>

#include <memory>

class QThreadPool;

// This computer as an engine: the codecs (LocalCompressor) on a pool of worker threads, one
// picture per thread and never more decoded at once than the memory budget allows. The
// output is written into the temporary file the pipeline opens; it costs no compressions.
class LocalEngine : public Compressor
{
public:
    static constexpr qint64 DefaultPixelLimit = 100'000'000;

    LocalEngine();
    explicit LocalEngine(std::shared_ptr<MemoryBudget> budget);

    // Pictures with more pixels are refused from their header.
    void setPixelLimit(qint64 pixels) { m_pixelLimit = pixels; }
    qint64 pixelLimit() const { return m_pixelLimit; }

    // Needs no turn on the network: the pool and the memory budget bound the work.
    QCoro::Task<Route> route(const OutputOptions &options) override;
    QCoro::Task<Result> compress(Job job) override;

    // One thread per core, for codec work only.
    static QThreadPool &pool();

private:
    std::shared_ptr<MemoryBudget> m_budget;
    qint64 m_pixelLimit = DefaultPixelLimit;
};
