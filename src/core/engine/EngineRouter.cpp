// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineRouter.h"

#include "Console.h"
#include "SettingStore.h"

// Picks an engine for each task and moves the rest of a batch to this computer once the service
// fails in a way fallsBackOn() accepts. route() settles the engine up front; compress() follows it
// but looks at m_switchedBy again, since another task may have failed meanwhile. That first
// failure steers new routes and waiting tasks alike until newBatch() clears it.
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
    co_return co_await m_settings.value(Settings::engine);
}

QCoro::Task<bool> EngineRouter::haveKey()
{
    const std::optional<QString> key = co_await m_settings.getApiKey();
    co_return key && !key->isEmpty();
}

bool EngineRouter::onlyHere(const OutputOptions &options)
{
    return options.quality.isAboveService() || options.maxSize > 0;
}

QCoro::Task<Compressor::Route> EngineRouter::route(const OutputOptions &options)
{
    const EngineChoice::Choice chosen = co_await choice();
    if (chosen == EngineChoice::Choice::Service)
        co_return co_await m_service.route(options);
    // Tested after the Service choice, so an explicit Service keeps a task even with maxSize set.
    if (chosen == EngineChoice::Choice::Local || onlyHere(options))
        co_return co_await m_local.route(options);
    bool toService = !m_switchedBy;
    if (toService)
        toService = co_await haveKey();
    Route route;
    if (toService) {
        route = co_await m_service.route(options);
        route.mayMoveToLocal = true;
        route.counted.push_back(Engine::Local);
    } else {
        route = co_await m_local.route(options);
        // With a local route counting {Local}, this gives {Local, Service}; mayMoveToLocal is left
        // as the local engine set it.
        route.counted.push_back(Engine::Service);
    }
    co_return route;
}

QCoro::Task<Compressor::Result> EngineRouter::compress(Job job)
{
    if (job.route.engine == Engine::Local)
        co_return co_await m_local.compress(std::move(job));
    if (!job.route.mayMoveToLocal)
        co_return co_await m_service.compress(std::move(job));
    // The batch moved to this computer while this task waited for its turn.
    if (m_switchedBy)
        co_return co_await compressHere(std::move(job), 0);
    // The job is copied, not moved: compressHere() needs it whole if this fails.
    Result result = co_await m_service.compress(job);
    if (result.outcome != Result::Outcome::Failed || !fallsBackOn(result.failure.kind))
        co_return result;
    // Several tasks may fail at the service; the first records and announces the switch, later
    // ones just move.
    if (!m_switchedBy) {
        m_switchedBy = result.failure.kind;
        Console::line(QStringLiteral("compressing on this computer from now on: ") + result.failure.reason());
        if (m_switched)
            m_switched(result.failure.kind);
    }
    co_return co_await compressHere(std::move(job), result.attempts);
}

QCoro::Task<Compressor::Result> EngineRouter::compressHere(Job job, int serviceAttempts)
{
    // Work here needs no turn on the network: the next task may have it now.
    if (job.endTurn)
        job.endTurn();
    Route here = co_await m_local.route(job.options);
    // The local route's own list would drop the service's outputs that this task already counted.
    here.counted = job.route.counted;
    job.route = here;
    Result local = co_await m_local.compress(std::move(job));
    // Three requests at the service and none here are reported as 3.
    local.attempts += serviceAttempts;
    co_return local;
}
