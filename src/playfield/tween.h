#pragma once
// Tween: a general-purpose tween component for scene use (one per object and tween type),
// timed by the engine clock's wall time in milliseconds. Nothing in the game drives one.
//
// A creator reuses the object's live tween of that type (restarting its times) or adds one.
// A pass that ends inside a frame hands the rest of that frame to the next pass of a loop, so
// looping tweens stay on the clock's beat however the frames fall.
//
// The UI is two-dimensional: position, scale and rotation exist along x, y and about z only.
#include <cstdint>
#include <functional>

#include "platform/animation_curve.h"
#include "platform/game_object.h"
#include "platform/geometry.h"

namespace brenvik {

class CanvasGroup;
class Graphic;
class RectTransform;

class Tween : public Component {
  public:
    enum class TweenType {
        PositionX = 0,
        PositionY = 1,
        PositionZ = 2,
        ScaleX = 3,
        ScaleY = 4,
        ScaleZ = 5,
        RotateX = 6,
        RotateY = 7,
        RotateZ = 8,
        Rotation = 9,
        RotationPoint = 10,
        ColourGraphic = 11,
        ColourMaterial = 12,
        PivotX = 13,
        PivotY = 14,
        RectTransformWidth = 15,
        RectTransformHeight = 16,
        CanvaGroup = 17
    };
    enum class TweenStyle { Linear = 0, EaseIn = 1, EaseOut = 2 };
    enum class LoopType { None = 0, Reset = 1, Reverse = 2 };

    TweenType tweenType = TweenType::PositionX;
    TweenStyle tweenStyle = TweenStyle::Linear;
    double duration = 0;   // milliseconds
    double startTime = 0;  // milliseconds since 1970 (the engine clock's NowMs)
    double endTime = 0;
    LoopType loopType = LoopType::None;
    // Positions move the anchored position instead of the transform's position.
    bool useRectTransform = false;
    // Raised with the object at the end of every pass.
    std::function<void(GameObject&)> finishCallback;
    bool isDestroyed = false;
    // Used instead of the style when it has keys.
    AnimationCurve animationCurve;
    float fromValue = 0;
    float toValue = 0;
    // Positions in the parent's space (true) or on the canvas (false).
    bool useLocal = true;
    // Centre of RotateAround on the canvas; pointT, when set, supplies it every frame.
    Vector2 point;
    RectTransform* pointT = nullptr;
    Vector3 axis{0, 0, 1};
    float angleSoFar = 0;
    Vector2 fromPoint;
    Vector2 toPoint;
    Color fromColour = Color::White();
    Color toColour = Color::White();

    // Creators; durations in milliseconds.
    static Tween& PositionX(RectTransform& t, TweenStyle style, float from, float to,
                            double duration, bool transformLocal = true,
                            LoopType loop = LoopType::None);
    static Tween& PositionY(RectTransform& t, TweenStyle style, float from, float to,
                            double duration, bool transformLocal = true,
                            LoopType loop = LoopType::None);
    static Tween& ScaleX(RectTransform& t, TweenStyle style, float from, float to, double duration,
                         LoopType loop = LoopType::None);
    static Tween& ScaleY(RectTransform& t, TweenStyle style, float from, float to, double duration,
                         LoopType loop = LoopType::None);
    static Tween& RotateZ(RectTransform& t, TweenStyle style, float from, float to, double duration,
                          LoopType loop = LoopType::None);
    // Turns the object about a canvas point by angle degrees (counter-clockwise about +z).
    static Tween& RotateAround(RectTransform& t, TweenStyle style, Vector2 point, Vector3 axis,
                               float angle, double duration, LoopType loop = LoopType::None);
    static Tween& RotateAround(RectTransform& t, TweenStyle style, RectTransform& pointObject,
                               Vector3 axis, float angle, double duration,
                               LoopType loop = LoopType::None);
    static Tween& Colour(Graphic& g, TweenStyle style, Color from, Color to, double duration,
                         LoopType loop = LoopType::None);
    static Tween& PivotX(RectTransform& t, TweenStyle style, float from, float to, double duration);
    static Tween& PivotY(RectTransform& t, TweenStyle style, float from, float to, double duration);
    static Tween& RectTransformWidth(RectTransform& t, TweenStyle style, float from, float to,
                                     double duration);
    static Tween& RectTransformHeight(RectTransform& t, TweenStyle style, float from, float to,
                                      double duration);
    static Tween& CanvasGroupAlpha(CanvasGroup& g, TweenStyle style, float from, float to,
                                   double duration);

    Tween& SetFinishCallback(std::function<void(GameObject&)> callback);
    Tween& SetUseRectTransform(bool value);
    Tween& SetAnimationCurve(AnimationCurve curve);
    // Makes this a RotationPoint tween: the object's position moves from one point to the
    // other (canvas or parent space as useLocal says).
    Tween& TweenRotationPoint(Vector2 from, Vector2 to);

    // The live tween of a type on obj, or nullptr.
    static Tween* GetTween(GameObject& obj, TweenType type);
    static void RemoveTween(GameObject& obj, TweenType type);
    static void RemoveAllTweens(GameObject& obj);

    // Eased progress for t in 0..1.
    float Ease(float t) const;

    void Start() override;
    void Update() override;

  private:
    static Tween& Create(GameObject& obj, TweenType type, TweenStyle style, float from, float to,
                         double duration, LoopType loop);
    void Restart();
    void Apply(float t);
    void SwapEnds();
    void Remove();

    bool timed_ = false;
};

}  // namespace brenvik
