#pragma once

#include <memory>
#include <string>
#include <vector>

struct AVFilterGraph;
struct AVFilterContext;
struct AVFrame;

namespace audio {

// One libavfilter chain over interleaved float samples: abuffer -> `filters` -> abuffersink,
// converted back to interleaved float at the input's rate and channel count. Keeps its state
// between Push calls, so consecutive blocks are filtered as one stream.
class FilterGraph
{
public:
    FilterGraph(int sampleRate, int channels, const std::string& filters);
    ~FilterGraph();
    FilterGraph(const FilterGraph&) = delete;
    FilterGraph& operator=(const FilterGraph&) = delete;

    bool Ok() const { return ok_; }
    // Feeds frames and appends every output frame ready so far to `out`.
    bool Push(const float* samples, size_t frames, std::vector<float>& out);
    // Ends the stream and appends what the filters still hold.
    bool Flush(std::vector<float>& out);

private:
    bool Drain(std::vector<float>& out);

    struct GraphFree
    {
        void operator()(AVFilterGraph* graph) const;
    };
    struct FrameFree
    {
        void operator()(AVFrame* frame) const;
    };

    std::unique_ptr<AVFilterGraph, GraphFree> graph_;
    std::unique_ptr<AVFrame, FrameFree> frame_;
    AVFilterContext* source_ = nullptr; // owned by the graph
    AVFilterContext* sink_ = nullptr;   // owned by the graph
    int sampleRate_ = 0;
    int channels_ = 0;
    long long pts_ = 0;
    bool ok_ = false;
    bool flushed_ = false;
};

} // namespace audio
