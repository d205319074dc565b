#pragma once

namespace halvex {

class DocumentHost;

// Holds the host's live readings stopped for the length of one instrument action and
// starts them again on every way out. Pauses nest: only the outermost one restarts the
// readings, and only while the instrument is still connected. When the instrument went away
// during the action, its end leads to the host's lost-instrument road instead.
class SamplingPause {
public:
    explicit SamplingPause(DocumentHost &main);
    ~SamplingPause();
    SamplingPause(const SamplingPause &) = delete;
    SamplingPause &operator=(const SamplingPause &) = delete;

    // The end of this pause leaves the readings stopped (an action whose blank failed).
    void keepStopped() { m_restart = false; }

private:
    DocumentHost &m_main;
    bool m_restart = true;
};

} // namespace halvex
