#pragma once

#include "engine/core/Scene.h"

namespace engine {

// Fades the running scene to black during the first half and the next one in from black
// during the second. The director runs it: start() when it becomes the running scene,
// advance() each frame, and when isFinished() it takes the scenes out and puts the next one
// in its place.
class TransitionFade : public Scene {
  public:
    static RefPtr<TransitionFade> create(float duration, RefPtr<Scene> next);
    static RefPtr<TransitionFade> create(float duration, RefPtr<Scene> next, Color3B color);
    virtual bool initWithDuration(float duration, RefPtr<Scene> next, Color3B color);

    bool isTransition() const override { return true; }
    float getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }
    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }

    // Director's side.
    void start(Scene* outgoing);
    void advance(float dt);
    bool isFinished() const;
    // Hands over both scenes and leaves the transition empty.
    void takeScenes(RefPtr<Scene>& outgoing, RefPtr<Scene>& incoming);

    void cleanup() override;
    void visit(Canvas& canvas, const AffineTransform& parentToWorld, float parentOpacity) override;

  protected:
    TransitionFade() = default;

  private:
    float duration_ = 0;
    double elapsed_ = 0;
    Color3B color_ = Color3B::BLACK;
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
};

}  // namespace engine
