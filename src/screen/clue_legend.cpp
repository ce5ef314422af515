/*
 * Explains unusual clue marks in a dialog once: the constructor schedules updates, the first
 * update inspects the page, and a stored option blocks later showings.
 */
#include "screen/clue_legend.h"

#include "model/jc_data.h"
#include "settings/jc_options.h"

ClueLegend::ClueLegend(const JCData& page, JCOptions& options) : page_(page), options_(options) {
    scheduleUpdate();
}

bool ClueLegend::hasMarks(const JCData& page) {
    for (int row = 0; row < 2; ++row) {
        const uint64_t count = row == 1 ? page.height : page.width;
        for (uint64_t i = 0; i < count; ++i) {
            const NumLine& line = page.getNumLine(row == 1, static_cast<size_t>(i));
            if (line.mixed) {
                return true;
            }
            for (const NumLine::NumDot& dot : line.dots) {
                // One block with a negative count, a hidden length, settles the answer for the
                // page.
                if (dot.count < 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

void ClueLegend::update(float /*dt*/) {
    // Unscheduled before the tests, so a page that needs no legend is not scanned again on the
    // next frame.
    unscheduleUpdate();
    JCOptions& options = options_;
    if (page_.isPhil() || options.is(OptionKeys::kMarksLegendShown) || !hasMarks(page_)) {
        return;
    }
    // Stored as soon as it is shown: never again, however the dialog is left.
    options.setInt(OptionKeys::kMarksLegendShown, 1);
    const char* const buttons[] = {kButton, nullptr};
    dialog.showDialog(this, kDialogKind, kText, buttons, options);
}

// Either way of leaving the dialog only closes it; update has already stored the option.
void ClueLegend::catchDialogResult(int /*kind*/, int /*button*/) {
    closeStandardDialog();
}
