// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Compressor.h"
#include "TinyServiceClient.h"

// The compression service as an engine: the upload, then the plain download or the options
// request, each with the client's retries and account errors.
class ServiceCompressor : public Compressor
{
public:
    explicit ServiceCompressor(TinyServiceClient &client);
    QCoro::Task<Route> route(const OutputOptions &options) override;
    QCoro::Task<Result> compress(Job job) override;

private:
    TinyServiceClient &m_client;
};
