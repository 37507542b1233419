// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Compressor.h"
#include "EngineChoice.h"

#include <functional>
#include <optional>

class SettingStore;

// Hands each job to the engine "Compress with:" names. Automatic uses the service when a key
// is stored, and this computer when none is, when the task asks for more than the service
// gives (a quality of High or Lossless, a size limit), when the month is used up, or when the
// service cannot be reached after its retries; from such a switch on, the rest of the batch
// stays on this computer. A refused key is passed on as it is: the batch stops and the user is
// asked.
class EngineRouter : public Compressor
{
public:
    EngineRouter(SettingStore &settings, Compressor &service, Compressor &local);

    // A choice for this process instead of the stored one (the terminal's --engine, the
    // no-key sheet's "Compress on this computer"); none: the stored one.
    void setChoiceOverride(std::optional<EngineChoice::Choice> choice) { m_override = choice; }
    std::optional<EngineChoice::Choice> choiceOverride() const { return m_override; }
    // A new batch tries the service again.
    void newBatch() { m_switchedBy.reset(); }
    // Told once per batch, when Automatic moves to this computer: the failure that made it.
    void setSwitchListener(std::function<void(ServiceFailure::Kind)> listener) { m_switched = std::move(listener); }

    // Reads the choice and whether a key is stored, once for the task. Automatic counts the
    // outputs of both engines, the one the task goes to first: an output made here when the
    // month ran out is not made again once the service is back. A task whose options only
    // this computer honours goes here and counts only what was made here: the service's
    // output is not of the quality asked for.
    QCoro::Task<Route> route(const OutputOptions &options) override;
    // Along the route; a task routed to the service under Automatic goes to this computer
    // instead once the batch has moved there, giving its turn on the network back.
    QCoro::Task<Result> compress(Job job) override;

    // The failures after which Automatic goes on with this computer.
    static bool fallsBackOn(ServiceFailure::Kind kind);
    // Options the service does not honour, so that Automatic makes them here.
    static bool onlyHere(const OutputOptions &options);

private:
    QCoro::Task<EngineChoice::Choice> choice();
    QCoro::Task<bool> haveKey();
    // On this computer, after the service (its attempts are counted in).
    QCoro::Task<Result> compressHere(Job job, int serviceAttempts);

    SettingStore &m_settings;
    Compressor &m_service;
    Compressor &m_local;
    std::optional<EngineChoice::Choice> m_override;
    std::optional<ServiceFailure::Kind> m_switchedBy;
    std::function<void(ServiceFailure::Kind)> m_switched;
};
