/*
 * Writes test audio through libvorbisenc and libogg. It sets up the encoder, puts the three header
 * packets on pages of their own, and feeds samples in chunks while pulling out finished blocks,
 * packets and pages. It then signals the end of input, flushes the last pages and clears every
 * state in reverse order of creation. Pages go straight to the file as they are produced.
 */
#pragma once

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fw::test_support {

// Encodes `frames` frames at `rate` with libvorbisenc, each sample `sample(frame, channel)` as
// a fraction of full scale, and appends them to `file` as one Ogg stream of serial number
// `serial`: files written one after the other make a chained stream.
inline void write_ogg(const std::filesystem::path& file, int channels, long rate, long frames,
                      const std::function<float(long frame, int channel)>& sample, int serial = 1) {
    vorbis_info info;
    vorbis_info_init(&info);
    // VBR at quality 0.5. A failed setup ends the function through gtest's fatal assertion before
    // the file is opened or anything is written.
    ASSERT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.5f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    // Append mode lets a second call on the same path add another logical stream after the first,
    // which is what makes the chained file.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    const auto write_page = [&](const ogg_page& page) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_page page;
    ogg_packet header, comments, codebooks;
    // The three Vorbis header packets must open the stream, so they are queued and flushed onto
    // pages before any audio packet exists.
    vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    while (ogg_stream_flush(&stream, &page)) write_page(page);

    // Takes every block the encoder can complete from the audio given so far, encodes it and
    // writes the pages libogg fills. Pageout only emits full pages, so some data waits in the
    // stream until the final flush.
    const auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) write_page(page);
            }
        }
    };
    // Audio goes in at most 1024 frames per call: 2500 frames arrive as 1024, 1024 and 452.
    constexpr long chunk = 1024;
    for (long done = 0; done < frames; done += chunk) {
        const long count = std::min(chunk, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (long i = 0; i < count; ++i) {
            // The buffer is planar, one float array per channel indexed by frame within this
            // chunk, while `sample` gets the frame's position in the whole stream.
            for (int c = 0; c < channels; ++c) buffer[c][i] = sample(done + i, c);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    // Writing zero frames marks the end of input, so the last partial block is encoded and the
    // final packet is flagged end-of-stream before the closing flush.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page)) write_page(page);

    // States are cleared in reverse order of their creation, the stream and block before the DSP
    // state they came from.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

}  // namespace fw::test_support
