#pragma once
// The picture of `tapbattle curve --png`: amounts over zones on a log scale,
// with both axes, their tick values, axis titles and a legend, so a designer
// can read it without the table. Text is drawn with the game's own font.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct CurveSeries {
    std::string name;  // the legend's text
    uint8_t rgb[3];
    std::vector<std::pair<int, double>> points;  // (zone, log10 of the amount); below 0 sits on the axis
};

// A rectangle of the picture, top-left origin, y down (as the pixel rows run).
struct PictureBox {
    std::string text;  // what a label shows; empty for the plot area and swatches
    int x = 0, y = 0, w = 0, h = 0;
};

struct CurvePicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;               // row-major RGBA, top row first
    PictureBox plot;                         // the area inside the axes; the axes run along its left and bottom edges
    std::vector<PictureBox> xTicks, yTicks;  // the tick labels, left to right and bottom to top
    std::vector<PictureBox> titles;          // the axis titles
    std::vector<PictureBox> legendSwatches, legendTexts;  // one of each per series, in order
};

// Draws the series over zones first..last. False with a message when the
// font cannot be read (a picture without its values would mislead).
bool drawCurvePicture(const std::vector<CurveSeries>& series, int firstZone, int lastZone, const std::string& fontPath,
                      CurvePicture& out, std::string& error);

// "1", "1e10", "1e100": the label of a power of ten.
std::string powerOfTenLabel(int exponent);
