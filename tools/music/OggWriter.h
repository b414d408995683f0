// Encodes sound as OGG Vorbis for the game's data (libvorbisenc). The same
// samples always give the same bytes: the stream's serial number is fixed and
// no date or host goes into the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Encodes frames of interleaved float samples (-1..1, one or two channels) at
// a variable bit rate of the given quality (-0.1 .. 1.0, as libvorbis counts
// it). False when the encoder refuses the settings.
bool OggVorbis_Encode(const float* samples, size_t frames, int channels, int rate, float quality,
                      std::vector<uint8_t>& out, int serial = 1);
