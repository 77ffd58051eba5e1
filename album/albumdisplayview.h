// The album follows the host's display settings: its float entries are
// shown as the host shows every scene-linear image.
#pragma once

class KvAlbumModel;

// Gives `model` the host's current settings and layer, and again whenever
// they change, for as long as the model lives.
void kvFollowDisplayView(KvAlbumModel& model);
