#pragma once

// Straight lines in the image plane (x the column, y the row) for the postal
// symbols' outlines and measures.

#include <cstdint>

struct PlanePoint {
    double x;
    double y;
};

// a x + b y + c = 0 with a unit normal (a, b).
struct PlaneLine {
    double a;
    double b;
    double c;

    double valueAt(PlanePoint p) const { return a * p.x + b * p.y + c; }
};

// False when the two points are the same.
bool lineThroughPoints(PlanePoint p, PlanePoint q, PlaneLine& line);
// Where the line through p and q meets `line`; false when they are parallel.
bool intersectLineThroughPoints(PlanePoint p, PlanePoint q, const PlaneLine& line, PlanePoint& at);
bool intersectLines(const PlaneLine& first, const PlaneLine& second, PlanePoint& at);
// The least-squares line through the points: y on x when they spread more in
// x, else x on y; c is not positive. False for no points or no spread.
bool fitLine(const PlanePoint* points, int32_t count, PlaneLine& line);

// The angle at `vertex` between the directions to a and to b, in degrees, by
// the law of cosines; 90 when either lies on the vertex.
double angleAt(PlanePoint vertex, PlanePoint a, PlanePoint b);
