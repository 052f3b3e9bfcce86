#pragma once
// The one progress display of the program: a message and a bar in the status
// bar that grows while long work runs. Work marks its extent with a
// ProgressScope; nested scopes add their totals, and the phase ends with the
// outermost scope. Loops step once per row; the bar is redrawn only every 15
// steps and only when its filled width changed.

#include "core/CStringW.h"
#include "services/ProgressDisplay.h"

class ProgressIndicator {
public:
    static constexpr int kRedrawPeriod = 15;

    ProgressIndicator() = default;
    ProgressIndicator(const ProgressIndicator&) = delete;
    ProgressIndicator& operator=(const ProgressIndicator&) = delete;
    virtual ~ProgressIndicator() = default;

    // The status bar to draw on (not owned); null: nothing is drawn.
    void SetDisplay(ProgressDisplay* display) { display_ = display; }
    ProgressDisplay* GetDisplay() const { return display_; }

    // A non-empty message replaces the current one; total adds to the phase's
    // total; the next drawing lays the bar out anew. The position stays.
    void Begin(const CStringW& message, int total);
    // Redraws when the new position is a multiple of the redraw period.
    void Step(int n);
    void SetPosition(int n);
    // When the last scope ends, total, position and message are cleared and
    // the status bar repainted.
    void End();
    // Back to no phase at all (an aborted operation).
    void Reset();
    void Draw();

    // The phase's total may change while it runs (passes that grow the work).
    void SetTotal(int total) { total_ = total; }
    // A wait inside the phase that the user may cancel: the display offers
    // Cancel from BeginCancellable to the matching EndCancellable (they nest).
    void BeginCancellable();
    void EndCancellable();
    // Gives the window its events while a cancellable wait runs; false once
    // the user cancelled it (and from then on until it ends).
    bool KeepWaiting();
    bool IsCancellable() const { return cancellableDepth_ > 0; }

    // Off: nothing is drawn (work that must stay quick, such as the
    // recalculation after each edit); the counting goes on.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }

    const CStringW& GetMessage() const { return message_; }
    int GetDepth() const { return depth_; }
    int GetTotal() const { return total_; }
    int GetPosition() const { return position_; }
    int GetBarWidth() const { return barWidth_; }
    // Width of the filled part last drawn; -1 = nothing drawn in this layout.
    int GetDrawnWidth() const { return drawnWidth_; }
    const ProgressRect& GetBarRect() const { return barRect_; }

private:
    void LayOut(ProgressDisplay& display, const ProgressRect& client, int lineHeight, int y);
    void RepaintStatusBar();

    CStringW message_;
    bool enabled_ = true;
    int depth_ = 0;
    int cancellableDepth_ = 0;
    bool cancelled_ = false;
    int total_ = 0;
    int position_ = 0;
    int drawnWidth_ = -1;
    int barWidth_ = 0;
    // All zero: not laid out in this phase yet.
    ProgressRect barRect_;
    ProgressDisplay* display_ = nullptr;
};

// The program-wide indicator (not owned here): null until the program's
// services are created.
ProgressIndicator* GetProgressIndicator();
// One step of the program-wide indicator, when there is one.
void StepProgress();
// Makes indicator the program-wide one; returns the previous one.
ProgressIndicator* SetProgressIndicator(ProgressIndicator* indicator);
