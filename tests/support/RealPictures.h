// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <QtTest>

// A test of real pictures (scripts/pictures) whose pictures are missing is skipped on a
// developer's machine (offline, say) and fails under CI (CI=true), where a picture set that
// could not be fetched must not pass as a row of skipped codec tests.
#define QUILLBY_REQUIRE_PICTURES(present)                                                                   \
    do {                                                                                                   \
        if (!(present)) {                                                                                  \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                       \
                QFAIL("the real pictures are missing: scripts/pictures could not fetch them");             \
            QSKIP("the real pictures are missing: run scripts/pictures");                                  \
        }                                                                                                  \
    } while (false)
