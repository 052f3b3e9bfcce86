#pragma once
// A font realised for one device (Canvas::CreateFont): the spec it was asked
// with and its measures on that device. Any canvas can draw with any font:
// a canvas that did not create it realises it from its spec, so one font set
// serves a tee of two canvases and a replay.

#include "platform/FontSpec.h"
#include "platform/TextMetrics.h"

#include <string_view>
#include <utility>

class Font {
public:
    explicit Font(FontSpec spec) : spec_(std::move(spec)) {}
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

    const FontSpec& Spec() const { return spec_; }
    const TextMetrics& Metrics() const { return metrics_; }
    // Advance width of the text drawn as one run.
    virtual int TextWidth(std::u16string_view text) const = 0;

protected:
    void SetMetrics(const TextMetrics& metrics) { metrics_ = metrics; }

private:
    FontSpec spec_;
    TextMetrics metrics_;
};
