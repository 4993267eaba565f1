#pragma once

#include "platform/drawing/DrawingSurface.h"

#include <cstdint>
#include <string>
#include <vector>

// A page surface of simple, known metrics that notes everything drawn on it, page by page, so a
// layout can be checked to the point. Text is CharWidth wide per character (BoldCharWidth while
// bold), a line is LineHeight high, and a text wraps only at its line ends.
class RecordingSurface : public DrawingSurface {
public:
    RecordingSurface(double width, double height, double charWidth = 5);

    double CharWidth;
    double BoldCharWidth;
    double LineHeight = 10;

    struct Text {
        int Page;
        std::string Content;
        double X;
        double Y;
        double WrapWidth;
        bool Bold;
    };
    struct Line {
        int Page;
        double X1, Y1, X2, Y2;
        double PenSize;
    };

    std::vector<Text> Texts;
    std::vector<Line> Lines;
    int Page = 1;

    // The first text painted with this content, or nothing.
    const Text* Find(const std::string& content) const;
    // Every text painted on that page, in painting order.
    std::vector<std::string> TextsOn(int page) const;

    void FillArea(double, double, double, double) override {}
    void PaintText(const std::string& text, double x, double y, double wrapWidth = 0) override;
    void StrokeLine(double x1, double y1, double x2, double y2) override;
    double TextLineHeight() override { return LineHeight; }
    double MeasureWidth(const std::string& text) override;
    double WrappedTextHeight(const std::string& text, double wrapWidth) override;
    std::vector<std::string> WrappedLines(const std::string& text, double wrapWidth) override;
    void NewPage() override { ++Page; }
};
