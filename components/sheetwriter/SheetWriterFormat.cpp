/*
 * Sets a cell format's values; each setter takes a fresh revision from one process-wide counter,
 * so a cell can tell an unchanged format by its number alone.
 */
#include "components/sheetwriter/SheetWriterFormat.h"

#include <atomic>

std::uint64_t SheetWriterFormat::NextRevision() {
    // Atomic, so formats made on different threads still get distinct numbers; the first one
    // handed out is 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

bool SheetWriterFormat::Values::operator==(const Values& other) const {
    return Bold == other.Bold && Border == other.Border && Horizontal == other.Horizontal &&
           Vertical == other.Vertical && Wrap == other.Wrap && NumberFormat == other.NumberFormat;
}

void SheetWriterFormat::SetBorder(int sides, int style) {
    // The revision changes before the arguments are checked, so a refused call still gives a new
    // number.
    revision_ = NextRevision();
    if (sides < 0 || sides > AllSides || style < NoBorder || style > SlantDashDot)
        return;
    // Bit k of sides names Border[k]: Top|Bottom = 12 sets indices 2 and 3.
    for (int side = 0; side < 4; ++side)
        if (sides & (1 << side))
            values_.Border[side] = style;
}

void SheetWriterFormat::SetBold(bool on) {
    revision_ = NextRevision();
    values_.Bold = on;
}

void SheetWriterFormat::SetTextWrap(bool on) {
    revision_ = NextRevision();
    values_.Wrap = on;
}

void SheetWriterFormat::SetHorizontalAlignment(int alignment) {
    revision_ = NextRevision();
    if (alignment >= HorizontalGeneral && alignment <= AlignDistributed)
        values_.Horizontal = alignment;
}

void SheetWriterFormat::SetVerticalAlignment(int alignment) {
    revision_ = NextRevision();
    if (alignment >= VerticalBottom && alignment <= AlignVerticalDistributed)
        values_.Vertical = alignment;
}

void SheetWriterFormat::SetNumberFormat(const std::string& code) {
    revision_ = NextRevision();
    // "General" and "" are stored alike, so formats set either way compare equal.
    values_.NumberFormat = code == "General" ? std::string() : code;
}
