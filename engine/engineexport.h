// The engine library shows only what its headers declare with
// KV_ENGINE_EXPORT; the rest stays inside it.
#pragma once

#define KV_ENGINE_EXPORT __attribute__((visibility("default")))
