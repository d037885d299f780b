#include "audio/dsp/FilterGraph.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>

namespace audio {

namespace {

constexpr size_t kChunkFrames = 4096;

std::string LayoutText(int channels)
{
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    char text[128] = {};
    av_channel_layout_describe(&layout, text, sizeof text);
    av_channel_layout_uninit(&layout);
    return text;
}

struct InOutFree
{
    void operator()(AVFilterInOut* io) const { avfilter_inout_free(&io); }
};

} // namespace

void FilterGraph::GraphFree::operator()(AVFilterGraph* graph) const
{
    avfilter_graph_free(&graph);
}

void FilterGraph::FrameFree::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

FilterGraph::FilterGraph(int sampleRate, int channels, const std::string& filters)
    : graph_(avfilter_graph_alloc()), frame_(av_frame_alloc()), sampleRate_(sampleRate),
      channels_(channels)
{
    if (!graph_ || !frame_ || sampleRate <= 0 || channels <= 0) return;
    const std::string layout = LayoutText(channels);
    const std::string sourceArgs = "sample_rate=" + std::to_string(sampleRate) +
                                   ":sample_fmt=flt:channel_layout=" + layout + ":time_base=1/" +
                                   std::to_string(sampleRate);
    if (avfilter_graph_create_filter(&source_, avfilter_get_by_name("abuffer"), "in",
                                     sourceArgs.c_str(), nullptr, graph_.get()) < 0 ||
        avfilter_graph_create_filter(&sink_, avfilter_get_by_name("abuffersink"), "out", nullptr,
                                     nullptr, graph_.get()) < 0)
        return;
    std::unique_ptr<AVFilterInOut, InOutFree> outputs(avfilter_inout_alloc());
    std::unique_ptr<AVFilterInOut, InOutFree> inputs(avfilter_inout_alloc());
    if (!outputs || !inputs) return;
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source_;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink_;
    const std::string chain =
        filters + ",aformat=sample_fmts=flt:sample_rates=" + std::to_string(sampleRate) +
        ":channel_layouts=" + layout;
    AVFilterInOut* in = inputs.release();
    AVFilterInOut* out = outputs.release();
    const int parsed = avfilter_graph_parse_ptr(graph_.get(), chain.c_str(), &in, &out, nullptr);
    avfilter_inout_free(&in);
    avfilter_inout_free(&out);
    if (parsed < 0 || avfilter_graph_config(graph_.get(), nullptr) < 0) return;
    ok_ = true;
}

FilterGraph::~FilterGraph() = default;

bool FilterGraph::Push(const float* samples, size_t frames, std::vector<float>& out)
{
    if (!ok_ || flushed_) return false;
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(kChunkFrames, frames - done);
        AVFrame* frame = frame_.get();
        av_frame_unref(frame);
        frame->format = AV_SAMPLE_FMT_FLT;
        frame->sample_rate = sampleRate_;
        av_channel_layout_default(&frame->ch_layout, channels_);
        frame->nb_samples = int(n);
        frame->pts = pts_;
        if (av_frame_get_buffer(frame, 0) < 0) return false;
        std::memcpy(frame->data[0], samples + done * size_t(channels_),
                    n * size_t(channels_) * sizeof(float));
        pts_ += (long long)n;
        if (av_buffersrc_add_frame_flags(source_, frame, 0) < 0 || !Drain(out)) return false;
        done += n;
    }
    return true;
}

bool FilterGraph::Flush(std::vector<float>& out)
{
    if (!ok_ || flushed_) return false;
    flushed_ = true;
    if (av_buffersrc_add_frame_flags(source_, nullptr, 0) < 0) return false;
    return Drain(out);
}

bool FilterGraph::Drain(std::vector<float>& out)
{
    AVFrame* frame = frame_.get();
    for (;;) {
        av_frame_unref(frame);
        const int got = av_buffersink_get_frame(sink_, frame);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        const auto* data = reinterpret_cast<const float*>(frame->data[0]);
        out.insert(out.end(), data, data + size_t(frame->nb_samples) * size_t(channels_));
    }
}

} // namespace audio
