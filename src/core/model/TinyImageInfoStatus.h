#pragma once

#include <QString>

// The stage a compression task has reached. Compared only for identity.
enum class TinyImageInfoStatus {
    uploading,
    uploadFail,
    downloading,
    downloadFail,
    success,
};

// The value's own name ("uploading", "uploadFail", ...), as views and console lines use it.
QString statusName(TinyImageInfoStatus status);
