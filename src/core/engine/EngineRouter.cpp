// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineRouter.h"

#include "Console.h"
#include "SettingStore.h"

EngineRouter::EngineRouter(SettingStore &settings, Compressor &service, Compressor &local)
    : m_settings(settings)
    , m_service(service)
    , m_local(local)
{
}

bool EngineRouter::fallsBackOn(ServiceFailure::Kind kind)
{
    // A 5xx after its retries is a service that cannot serve now, as much as no answer is.
    return kind == ServiceFailure::Kind::MonthlyLimit || kind == ServiceFailure::Kind::Network
        || kind == ServiceFailure::Kind::ServiceError;
}

QCoro::Task<EngineChoice::Choice> EngineRouter::choice()
{
    if (m_override)
        co_return EngineChoice::Choice(*m_override);
    co_return co_await EngineChoice::stored(m_settings);
}

QCoro::Task<bool> EngineRouter::haveKey()
{
    const std::optional<QString> key = co_await m_settings.getApiKey();
    co_return key && !key->isEmpty();
}

QCoro::Task<Compressor::Engine> EngineRouter::likelyEngine()
{
    const EngineChoice::Choice chosen = co_await choice();
    if (chosen == EngineChoice::Choice::Service)
        co_return Engine::Service;
    if (chosen == EngineChoice::Choice::Local || m_switchedBy)
        co_return Engine::Local;
    const bool key = co_await haveKey();
    co_return key ? Engine::Service : Engine::Local;
}

QCoro::Task<std::vector<Compressor::Engine>> EngineRouter::countedEngines()
{
    const EngineChoice::Choice chosen = co_await choice();
    const Engine likely = co_await likelyEngine();
    if (chosen != EngineChoice::Choice::Automatic)
        co_return std::vector<Engine>{likely};
    const Engine other = likely == Engine::Local ? Engine::Service : Engine::Local;
    co_return std::vector<Engine>{likely, other};
}

QCoro::Task<Compressor::Result> EngineRouter::compress(Job job)
{
    const Engine first = co_await likelyEngine();
    if (first == Engine::Local)
        co_return co_await m_local.compress(std::move(job));
    const EngineChoice::Choice chosen = co_await choice();
    const bool automatic = chosen == EngineChoice::Choice::Automatic;
    Result result = co_await m_service.compress(job);
    if (!automatic || result.outcome != Result::Outcome::Failed || !fallsBackOn(result.failure.kind))
        co_return result;
    const ServiceFailure::Kind why = result.failure.kind;
    if (!m_switchedBy) {
        m_switchedBy = why;
        Console::line(QStringLiteral("compressing on this computer from now on: ") + result.failure.reason());
        if (m_switched)
            m_switched(why);
    }
    const int attempts = result.attempts;
    Result local = co_await m_local.compress(std::move(job));
    local.attempts += attempts;
    co_return local;
}
