// A new image for a kernel to fill: its first write to every 4 KiB page of
// fresh memory is a page fault, which for a large image costs more than the
// kernel itself.
#pragma once

#include "engine/engineexport.h"

#include <QImage>

// Images at least this many bytes are laid on huge pages where the system
// offers them on request.
constexpr qsizetype kFreshImageHugeBytes = qsizetype(4) << 20;

// A width x height image of format whose words are not set (null when the
// allocation is refused). A large one asks the system for huge pages
// before any of its pages is touched, so that it faults once per 2 MiB.
KV_ENGINE_EXPORT QImage freshImage(int width, int height, QImage::Format format);
