/*
 * Plays a clip once and then removes itself. The constructor adds the clip to the shared juggler,
 * which drives it, and its completion event leads to dispose, which undoes both the listener and
 * the juggler entry.
 */
#include "game/view/IndentView.h"

#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/anim/Juggler.h"
#include "kit/display/MovieClip.h"

namespace pelk {

namespace {

std::vector<std::shared_ptr<kit::Texture>> pressShadowFrames() {
    return Root::textures(IndentView::FRAMES_PREFIX);
}

}  // namespace

IndentView::IndentView() : _clip(std::make_shared<kit::MovieClip>(pressShadowFrames(), FRAMES_PER_SECOND)) {
    _clip->setLoop(false);
    addChild(_clip);
    _clip->addEventListener(kit::Event::COMPLETE, kit::listen(this, &IndentView::onClipComplete));
    kit::Juggler::instance().add(_clip);
}

void IndentView::onClipComplete() {
    // Leaving the parent may drop the last holder while this handler runs.
    const auto keep = weak_from_this().lock();
    if (parent()) {
        // Passing true asks for disposal as well, so the view is disposed with or without a
        // parent.
        removeFromParent(true);
    } else {
        dispose();
    }
}

void IndentView::dispose() {
    _clip->stop();
    kit::Juggler::instance().remove(_clip.get());
    // Names the same object and method as the constructor's registration, so that this listener is
    // the one removed.
    _clip->removeEventListener(kit::Event::COMPLETE, kit::listen(this, &IndentView::onClipComplete));
    kit::Sprite::dispose();
}

}  // namespace pelk
