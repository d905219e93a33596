#pragma once
// UILine: a graphic that draws a thick line through a list of points, with rounded end caps
// and rounded (or, when spline-smoothed, straight-cut) joints, in the graphic's colour.
//
// The path is in the graphic's local space. It is set with SetPoints, which drops repeated
// points and can smooth the path with a parametric cubic spline; callers that edit
// LinePoints() directly call LinePointsUpdated(). The line takes no pointer events.
//
// One implementation serves both the play field and the menu framework (Skeinfold::UILine and
// Quenlow::UILine); the framework's twin simply leaves cubicSpline off.
#include <vector>

#include "platform/graphic.h"

namespace brenvik {

class UILine : public Graphic {
  public:
    UILine() { raycastTarget = false; }

    // Half the line's width, and the radius of its rounded parts.
    float thickness = 10;
    // Triangles per rounded cap or joint; 0 draws neither.
    int lineRoundness = 8;
    // Smooth paths of three or more points with a parametric cubic spline.
    bool cubicSpline = false;
    // Points sampled from the spline; raised (and kept) to the path's point count when lower.
    int cubicSplinePoints = 40;

    void SetPoints(const std::vector<Vector2>& points);
    std::vector<Vector2>& LinePoints() { return linePoints; }
    const std::vector<Vector2>& LinePoints() const { return linePoints; }
    // Rebuilds the mesh after LinePoints() was changed directly.
    void LinePointsUpdated() { SetVerticesDirty(); }

    void OnPopulateMesh(MeshBuilder& mb) override;

  protected:
    bool MeshInputsChanged() override;

  private:
    // Adds a fan of lineRoundness triangles around c, centred on direction u, over angle
    // degrees.
    void PopulateCircle(MeshBuilder& mb, Vector2 c, Vector2 u, float angle) const;

    std::vector<Vector2> linePoints;
    float builtThickness_ = -1;
    int builtRoundness_ = -1;
    bool builtSpline_ = false;
};

namespace Skeinfold {
using brenvik::UILine;
}
namespace Quenlow {
using brenvik::UILine;
}

}  // namespace brenvik
