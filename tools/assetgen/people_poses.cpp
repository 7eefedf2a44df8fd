// The poses of the figure model.
#include "people_poses.h"

#include <algorithm>

namespace assetgen::people {

Pose Standing(View view, bool mirror) {
    Pose p;
    p.view = view;
    p.mirror = mirror;
    return p;
}

Pose Walking(const Look& look, View view, int phase, bool mirror) {
    Pose p = Standing(view, mirror);
    // Phase 0 is a passing frame, the feet together: seen from behind it doubles as the pose of
    // a customer standing at the register.
    const bool contact = phase % 2 == 1;
    const double s = phase == 1 ? 1 : phase == 3 ? -1 : 0;  // which foot leads
    p.bob = contact ? 1 : 0;
    Skeleton k = Bones(look, p);
    if (view == View::Side) {
        const double stride = look.build.legH >= 7 ? 3 : 2;
        p.footDx[1] = s * stride;
        p.footDx[0] = -s * stride;
        if (!contact) p.footLift[phase == 0 ? 0 : 1] = 1;
        // The arms swing against the legs.
        p.hand[1] = Pt{k.shoulderAt[1].x - s * 2.2, k.shoulderAt[1].y + k.armLen - 0.5};
        p.hand[0] = Pt{k.shoulderAt[0].x + s * 2.2 + 0.5, k.shoulderAt[0].y + k.armLen - 0.5};
    } else {
        // Seen from the front or the back the leading foot stays down, the other is lifted.
        if (contact) p.footLift[phase == 1 ? 0 : 1] = 2;
        for (int i = 0; i < 2; ++i) {
            const double out = i == 0 ? -1 : 1;
            const double swing = i == 0 ? s : -s;  // 1: this arm swings forward, -1: back
            p.hand[i] = Pt{k.shoulderAt[i].x + out * (1.2 - 0.4 * swing), k.shoulderAt[i].y + k.armLen - 0.5 - 1.5 * std::max(0.0, swing)};
        }
    }
    return p;
}

Pose Striding(const Look& look, int stride, bool mirror) {
    Pose p = Standing(View::Side, mirror);
    const double s = stride < 2 ? 1 : -1;
    const bool full = stride % 2 == 1;
    p.bob = full ? 1 : 0;
    Skeleton k = Bones(look, p);
    const double reach = full ? 3 : 2;
    p.footDx[1] = s * reach;
    p.footDx[0] = -s * reach;
    if (!full) p.footLift[s > 0 ? 0 : 1] = 1;
    p.hand[1] = Pt{k.shoulderAt[1].x - s * (full ? 2.4 : 1.5), k.shoulderAt[1].y + k.armLen - 0.5};
    p.hand[0] = Pt{k.shoulderAt[0].x + s * (full ? 2.4 : 1.5) + 0.5, k.shoulderAt[0].y + k.armLen - 0.5};
    return p;
}

Pose Seated(const Look& look, bool second, bool mirror) {
    Pose p = Standing(View::Side, mirror);
    p.seated = true;
    Skeleton k = Bones(look, p);
    const double sy = k.shoulderAt[1].y;
    if (!second) {
        // Hands resting on the edge of the table, chopsticks ready.
        p.hand[1] = Pt{k.cx + 7.5, sy + 5.0};
        p.hand[0] = Pt{k.cx + 7.0, sy + 5.5};
        p.held = Held::Chopsticks;
        p.heldAt = Pt{k.cx + 11.5, sy + 6.5};
    } else {
        // Looking up toward the kitchen, the chopsticks raised and tapping.
        p.hand[1] = Pt{k.cx + 6.5, sy + 2.0};
        p.hand[0] = Pt{k.cx + 7.0, sy + 5.5};
        p.held = Held::Chopsticks;
        p.heldAt = Pt{k.cx + 8.5, sy - 3.5};
        p.headDx = -0.5;
        p.headDy = -1;
        p.expr = Expr::Blink;
    }
    return p;
}

Pose Eating(const Look& look, int frame, bool mirror) {
    Pose p = Standing(View::Side, mirror);
    p.seated = true;
    Skeleton k = Bones(look, p);
    const double sy = k.shoulderAt[1].y;
    p.hand[0] = Pt{k.cx + 7.0, sy + 5.5};
    if (frame == 0) {
        // Leaning over the bowl, chopsticks down in it.
        p.lean = 1.5;
        p.headDy = 1;
        p.hand[1] = Pt{k.cx + 9.0, sy + 4.5};
        p.held = Held::Chopsticks;
        p.heldAt = Pt{k.cx + 14.0, sy + 7.5};
        p.expr = Expr::Blink;
    } else if (frame == 1) {
        // Noodles lifted to the mouth.
        p.lean = 1;
        p.hand[1] = Pt{k.cx + 7.5, sy + 1.5};
        p.held = Held::Noodles;
        p.heldAt = Pt{k.cx + 9.5, sy - 2.5};
        p.expr = Expr::Slurp;
    } else {
        // The rest of the meal: chewing contentedly.
        p.lean = 0.5;
        p.hand[1] = Pt{k.cx + 7.0, sy + 3.5};
        p.held = Held::Chopsticks;
        p.heldAt = Pt{k.cx + 11.5, sy + 1.5};
        p.expr = Expr::Happy;
    }
    return p;
}

Pose Carrying(const Look& look, Pose p) {
    Skeleton k = Bones(look, p);
    const double sy = k.shoulderAt[1].y;
    p.held = Held::Bowl;
    switch (p.view) {
        case View::Front:
            p.heldAt = Pt{16, sy + 4.5};
            p.hand[0] = Pt{11.5, sy + 6.0};
            p.hand[1] = Pt{20.5, sy + 6.0};
            break;
        case View::FrontQuarter:
            p.heldAt = Pt{18.5, sy + 4.5};
            p.hand[0] = Pt{14.0, sy + 6.0};
            p.hand[1] = Pt{23.0, sy + 6.0};
            break;
        case View::Back:
        case View::BackQuarter:
            // Held up on the right hand, so the bowl shows over the shoulder.
            p.heldAt = Pt{23.0, sy - 3.5};
            p.hand[1] = Pt{23.0, sy - 1.0};
            break;
        case View::Side:
            p.heldAt = Pt{k.cx + 7.0, sy + 3.5};
            p.hand[1] = Pt{k.cx + 5.0, sy + 5.0};
            p.hand[0] = Pt{k.cx + 9.5, sy + 5.0};
            break;
    }
    return p;
}

}  // namespace assetgen::people
