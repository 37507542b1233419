// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Decoded.h"
#include "ImageHeader.h"

#include <QByteArray>

// Hands a picture to the decoder of its format, as its header names it.
namespace LocalDecoder {
// The pixels and the metadata; throws LocalError as the decoders do.
Decoded decode(const QByteArray &bytes, const ImageHeader &header);
}
