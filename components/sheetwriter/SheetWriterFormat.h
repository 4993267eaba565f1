#pragma once

#include <array>
#include <cstdint>
#include <string>

// A cell format of the spreadsheet writer: plain values that cells written with it carry. The
// workbook numbers a format (its xf index in the styles part) only when a cell uses it, and
// formats with equal values share one number, so formats made and never used cost nothing.
//
// Usage: SheetWriterFormat* f = workbook.AddFormat(); f->SetBorder(SheetWriterFormat::AllSides,
// SheetWriterFormat::Thin); f->SetBold(); worksheet.WriteText(0, 0, f, "Title"). A cell takes the
// values the format has when the cell is written.
class SheetWriterFormat {
public:
    // Border sides, to be combined: 15 is all four.
    enum Side { Left = 1, Right = 2, Top = 4, Bottom = 8, AllSides = 15 };
    // Border styles, numbered as the spreadsheet file format lists them.
    enum BorderStyle {
        NoBorder = 0,
        Thin = 1,
        Medium = 2,
        Dashed = 3,
        Dotted = 4,
        Thick = 5,
        Double = 6,
        Hair = 7,
        MediumDashed = 8,
        DashDot = 9,
        MediumDashDot = 10,
        DashDotDot = 11,
        MediumDashDotDot = 12,
        SlantDashDot = 13,
    };
    enum HorizontalAlignment {
        HorizontalGeneral = 0,
        AlignLeft = 1,
        AlignCenter = 2,
        AlignRight = 3,
        AlignFill = 4,
        AlignJustify = 5,
        AlignCenterAcross = 6,
        AlignDistributed = 7,
    };
    enum VerticalAlignment {
        VerticalBottom = 0, // the spreadsheet's own default
        AlignTop = 1,
        AlignMiddle = 2,
        AlignVerticalJustify = 3,
        AlignVerticalDistributed = 4,
    };

    struct Values {
        bool Bold = false;
        // Style per side, in the order left, right, top, bottom.
        std::array<int, 4> Border{};
        int Horizontal = HorizontalGeneral;
        int Vertical = VerticalBottom;
        bool Wrap = false;
        // "" for the spreadsheet's General format.
        std::string NumberFormat;

        bool operator==(const Values& other) const;
        bool operator!=(const Values& other) const { return !(*this == other); }
    };

    // Sets `style` on every side named in `sides`; a style or sides outside the lists change
    // nothing.
    void SetBorder(int sides, int style);
    void SetBold(bool on = true);
    void SetTextWrap(bool on = true);
    void SetHorizontalAlignment(int alignment);
    void SetVerticalAlignment(int alignment);
    // A number format code such as "mm/dd/yyyy" or "0.00"; "" or "General" for General.
    void SetNumberFormat(const std::string& code);

    const Values& Current() const { return values_; }
    // A number for the values as they are, new with every change and never given to other values
    // of any format, so that cells written with an unchanged format need no comparison. A copy
    // shares it while its values are the same.
    std::uint64_t Revision() const { return revision_; }

private:
    static std::uint64_t NextRevision();

    Values values_;
    std::uint64_t revision_ = NextRevision();
};
