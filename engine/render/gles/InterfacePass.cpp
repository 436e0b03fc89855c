/*
 * Turns a list of interface commands into batched screen quads over the current frame. Draw sets
 * up the GL state, notes the rectangles that hide what lies under them, then walks the list in
 * order. An image or text passes through AddScreenQuad, which splits off rounded corners, and
 * AddCell, which drops or cuts hidden parts, before it reaches the batch. The batch calls back
 * through a hook to switch program and blending for a quad variant. The members `current`, `clip`
 * and `radial` carry the state of the command in hand between these steps, so they must be set
 * before its quads are added.
 */
#include "engine/render/gles/InterfacePass.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/gles/QuadBatch.h"
#include "engine/render/gles/Shaders.h"
#include "engine/ui/UIDrawList.h"

namespace engine::gles {
namespace {

// With y pointing down, a positive angle turns clockwise on screen: at 90 degrees an offset of (1,
// 0) becomes (0, 1), so right goes to down.
glm::vec2 Rotate(glm::vec2 p, glm::vec2 pivot, float cs, float sn) {
    const glm::vec2 d = p - pivot;
    return pivot + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}

// A direction's place around the turn, 0..4, growing clockwise from up with the true angle
// (the shader's pseudo-angle; x right, y up).
float PseudoAngle(float x, float y) {
    // The small term keeps the zero vector from dividing by zero. Up gives 0, right about 1, down
    // 2 and left about 3, so comparing two results orders directions without an arctangent.
    const float p = x / (std::abs(x) + std::abs(y) + 1e-6f);
    return y >= 0 ? (x >= 0 ? p : 4.0f + p) : 2.0f - p;
}

}  // namespace

InterfacePass::InterfacePass(SpriteStore& s, QuadBatch& b) : store(s), batch(b) {
    shaped.Build("interface", kQuadVertex, kInterfaceFragment);
    plain.Build("interface plain", kQuadVertex, kTexturedQuadFragment);
    solid.Build("interface solid", kQuadVertex, kSolidQuadFragment);
    // The solid program is left out because it samples no texture. A sampler's unit is kept by the
    // program, so setting it once is enough.
    for (GlProgram* p : {&shaped, &plain}) {
        glUseProgram(p->Id());
        glUniform1i(p->Uniform("uTexture"), 0);
    }
    glUseProgram(0);
}

void InterfacePass::Draw(const UIDrawList& list, glm::ivec2 frameSize, glm::ivec2 targetSize,
                         glm::ivec2 origin) {
    if (list.commands.empty()) return;
    frameHeight = targetSize.y;
    targetOrigin = origin;
    // Raising the frame size to at least 1 avoids a division by zero. A 1000 by 500 layout on a
    // 500 by 250 target gives 0.5 on both axes.
    toTarget = glm::vec2(targetSize) / glm::vec2(glm::max(frameSize, glm::ivec2(1)));
    glViewport(origin.x, origin.y, targetSize.x, targetSize.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source factor is GL_ONE because the colours handed to the batch are premultiplied; a
    // factor of source alpha would apply alpha twice.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Bottom and top are swapped so that y grows downwards from the top-left corner, as the
    // commands are laid out. The projection uses the layout size, and the viewport alone does the
    // scaling to the target.
    const glm::mat4 ortho =
        glm::ortho(0.0f, static_cast<float>(frameSize.x), static_cast<float>(frameSize.y), 0.0f);
    // `shaped` has to stay last: it is left current, and the grey look set below goes to whichever
    // program is current.
    for (GlProgram* p : {&plain, &solid, &shaped}) {
        glUseProgram(p->Id());
        glUniformMatrix4fv(p->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(ortho));
    }
    // The remembered clip and the scissor test are reset together, since SetClip skips its work
    // when the wanted clip equals the remembered one.
    clip = glm::vec4(0.0f);
    glDisable(GL_SCISSOR_TEST);
    // One grey material for the whole interface: the look of the first grey graphic.
    glm::vec2 grayLook(0.0f, 0.85f);
    for (const auto& c : list.commands)
        if (c.gray) {
            grayLook = {c.graySaturation, c.grayBrightness};
            break;
        }
    glUniform2fv(shaped.Uniform("uGrayLook"), 1, glm::value_ptr(grayLook));
    batch.SetVariantHook([this](int variant) {
        glUseProgram(variant == kShaped ? shaped.Id() : variant == kPlain ? plain.Id() : solid.Id());
        if (variant == kOpaque)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
    });
    // This has to run before the commands are added, because each quad is tested against commands
    // that come later in the list.
    FindOccluders(list);
    for (current = 0; current < list.commands.size(); ++current) {
        const UIDrawCommand& c = list.commands[current];
        SetClip(c);
        if (c.kind == UIDrawCommand::Kind::Image)
            DrawImage(c);
        else
            DrawText(c);
    }
    // The last quads need the clip and the hook that are still in place, so the flush comes before
    // either is taken away.
    batch.Flush();
    batch.SetVariantHook({});
    glDisable(GL_SCISSOR_TEST);
    // Depth writes go back on because glClear obeys the depth mask too. The depth test itself
    // stays off, so a pass that needs it must enable it, as MeshPass::Draw does.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void InterfacePass::FindOccluders(const UIDrawList& list) {
    occluders.clear();
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const UIDrawCommand& c = list.commands[i];
        // Only a plain, fully opaque, upright and unfilled rectangle surely covers its area; a
        // sprite may have transparent pixels, so it does not count.
        if (c.kind != UIDrawCommand::Kind::Image || !c.sprite.empty() || c.color.a < 1.0f || c.gray ||
            c.rotationDegrees != 0 || c.fill != UIDrawCommand::FillMethod::None)
            continue;
        // A rounded rectangle hides its full width between its corners' heights; a pixel's
        // margin keeps clear of how edges round onto pixels.
        const glm::vec2 half = (c.max - c.min) * 0.5f;
        const float radius = std::clamp(c.cornerRadius, 0.0f, std::min(half.x, half.y));
        // A 100 by 60 rectangle at the origin with radius 10 hides (1, 11) to (99, 49), which is
        // 98 by 38 and is kept. With radius 16 only 26 pixels of height remain, too few for the
        // limit below.
        glm::vec2 lo = c.min + glm::vec2(1.0f, 1.0f + radius), hi = c.max - glm::vec2(1.0f, 1.0f + radius);
        // A clip rectangle without area means no clipping, the same reading SetClip uses.
        if (c.clipMax.x > c.clipMin.x && c.clipMax.y > c.clipMin.y) {
            lo = glm::max(lo, c.clipMin + 1.0f);
            hi = glm::min(hi, c.clipMax - 1.0f);
        }
        // Only what hides a fair part of the frame is worth the checks.
        if (hi.x - lo.x >= 32 && hi.y - lo.y >= 32) occluders.push_back({i, lo, hi});
    }
}

// The quad must lie wholly inside a single later rectangle; two that cover it only together do not
// count. Earlier commands are passed over because they lie underneath.
bool InterfacePass::Occluded(glm::vec2 a, glm::vec2 b) const {
    for (const Occluder& o : occluders)
        if (o.command > current && a.x >= o.lo.x && a.y >= o.lo.y && b.x <= o.hi.x && b.y <= o.hi.y)
            return true;
    return false;
}

void InterfacePass::SetClip(const UIDrawCommand& c) {
    const glm::vec4 want = c.clipMax.x > c.clipMin.x && c.clipMax.y > c.clipMin.y
                               ? glm::vec4(c.clipMin, c.clipMax)
                               : glm::vec4(0.0f);
    if (want == clip) return;
    // Quads already in the batch belong to the old clip, so they must be drawn before the scissor
    // changes.
    batch.Flush();
    clip = want;
    if (clip == glm::vec4(0.0f)) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        // Layout y counts down from the top while glScissor counts up from the bottom, so the box
        // starts at its lower edge. On a 600 pixel high target at scale 1 and origin 0, a clip
        // from y 100 to 300 starts at 600 - 300 = 300 and is 200 high.
        const glm::vec4 px = clip * glm::vec4(toTarget, toTarget);
        glScissor(targetOrigin.x + static_cast<int>(px.x),
                  targetOrigin.y + frameHeight - static_cast<int>(px.w), static_cast<int>(px.z - px.x),
                  static_cast<int>(px.w - px.y));
    }
}

// A screen rectangle (pixels, y down) with its uv rectangle, turned about the command's pivot.
// Only corners, radial fills and the grey material need the shaped program; a rounded rectangle
// is cut so that only its four corner squares take it and the rest draws plain.
void InterfacePass::AddScreenQuad(const UIDrawCommand& c, glm::vec2 lo, glm::vec2 hi, glm::vec4 uv,
                                  const SpriteRef& ref, const glm::vec4& color, glm::vec4 shape,
                                  glm::vec4 fill) {
    shape.w = c.gray ? 1.0f : 0.0f;  // through the grey interface material
    const float radius = shape.z;
    if (fill.w > 0.5f || c.gray || radius <= 0) {
        AddCell(c, lo, hi, lo, hi, uv, ref, color, shape, fill, fill.w > 0.5f || c.gray ? kShaped : kPlain);
        return;
    }
    // The cuts come from the command's full rectangle, not from the part being drawn. For 100 by
    // 60 with radius 10 they are 0, 10, 90, 100 and 0, 10, 50, 60, giving nine cells. If a fill
    // ends the image at x 50, the cut at 90 is dropped and that end stays square.
    float xs[4], ys[4];
    int nx = 0, ny = 0;
    xs[nx++] = lo.x;
    ys[ny++] = lo.y;
    for (float x : {c.min.x + radius, c.max.x - radius})
        if (x > xs[nx - 1] && x < hi.x) xs[nx++] = x;
    for (float y : {c.min.y + radius, c.max.y - radius})
        if (y > ys[ny - 1] && y < hi.y) ys[ny++] = y;
    xs[nx++] = hi.x;
    ys[ny++] = hi.y;
    // The cells do not overlap, so their order is free: the variant the batch ends on goes first,
    // then the other, which keeps a run of panels to few draws.
    const int first = batch.LastVariant() == kShaped ? kShaped : kPlain;
    for (int variant : {first, kShaped + kPlain - first})
        for (int j = 0; j + 1 < ny; ++j)
            for (int i = 0; i + 1 < nx; ++i) {
                // The middle of a cell decides whether it is a corner, which avoids comparing
                // edges that lie exactly on a cut.
                const glm::vec2 a(xs[i], ys[j]), b(xs[i + 1], ys[j + 1]), mid = (a + b) * 0.5f;
                const bool cornerX = mid.x < c.min.x + radius || mid.x > c.max.x - radius;
                const bool cornerY = mid.y < c.min.y + radius || mid.y > c.max.y - radius;
                if ((cornerX && cornerY ? kShaped : kPlain) == variant)
                    AddCell(c, lo, hi, a, b, uv, ref, color, shape, fill, variant);
            }
}

// The part [a, b] of the rectangle [lo, hi], with the uv the whole would give it.
void InterfacePass::AddCell(const UIDrawCommand& c, glm::vec2 lo, glm::vec2 hi, glm::vec2 a, glm::vec2 b,
                            glm::vec4 uv, const SpriteRef& ref, const glm::vec4& color, glm::vec4 shape,
                            glm::vec4 fill, int variant) {
    // Hidden parts are looked for only while the cell is upright, since the occluders are
    // axis-aligned and a and b are the corners before rotation.
    if (c.rotationDegrees == 0 && fill.w < 0.5f) {
        if (Occluded(a, b)) return;
        // A cell round a later opaque rectangle that hides a fair part of it is drawn as the strips
        // around that part.
        if (variant == kPlain)
            for (const Occluder& o : occluders) {
                // The later rectangle must lie inside the cell and cover at least an eighth of it.
                // In a 400 by 400 cell one of 200 by 100 is cut out, while one of 100 by 100 is
                // ignored.
                if (o.command <= current || o.lo.x < a.x || o.lo.y < a.y || o.hi.x > b.x || o.hi.y > b.y ||
                    8 * (o.hi.x - o.lo.x) * (o.hi.y - o.lo.y) < (b.x - a.x) * (b.y - a.y))
                    continue;
                // The strips above and below take the full width, and those at the sides only the
                // hidden part's height, so none overlap. Each may be cut again by another
                // occluder; this one no longer fits inside any of them, so the recursion ends.
                AddCell(c, lo, hi, a, {b.x, o.lo.y}, uv, ref, color, shape, fill, variant);
                AddCell(c, lo, hi, {a.x, o.hi.y}, b, uv, ref, color, shape, fill, variant);
                AddCell(c, lo, hi, {a.x, o.lo.y}, {o.lo.x, o.hi.y}, uv, ref, color, shape, fill, variant);
                AddCell(c, lo, hi, {o.hi.x, o.lo.y}, {b.x, o.hi.y}, uv, ref, color, shape, fill, variant);
                return;
            }
    }
    // Strips are empty where the hidden part touches the cell's edge, and they end here.
    if (b.x <= a.x || b.y <= a.y) return;
    if (variant == kPlain && c.kind == UIDrawCommand::Kind::Image && c.sprite.empty())
        variant = color.a >= 1.0f ? kOpaque : kSolid;
    const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
    // The cell's share of the whole picks its share of the uv: x from 10 to 90 in 0 to 100, with u
    // from 0.2 to 0.6, gives 0.24 to 0.56.
    const glm::vec2 t0 = (a - lo) / span, t1 = (b - lo) / span;
    const glm::vec4 cellUv{uv.x + (uv.z - uv.x) * t0.x, uv.y + (uv.w - uv.y) * t0.y,
                           uv.x + (uv.z - uv.x) * t1.x, uv.y + (uv.w - uv.y) * t1.y};
    const glm::vec2 full0 = c.min, full1 = c.max;
    const glm::vec2 center = (full0 + full1) * 0.5f;
    const glm::vec2 pivot = full0 + (full1 - full0) * c.pivot;
    const float r = glm::radians(c.rotationDegrees), cs = std::cos(r), sn = std::sin(r);
    const glm::vec2 pts[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    glm::vec3 corners[4];
    glm::vec2 local[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = c.rotationDegrees != 0 ? Rotate(pts[i], pivot, cs, sn) : pts[i];
        corners[i] = {p, 0.0f};
        // Local positions are taken before rotation, from the centre of the full rectangle and
        // with y up, so corners and radial fills turn with the image and do not shift when only a
        // part is drawn.
        local[i] = {pts[i].x - center.x, center.y - pts[i].y};
    }
    glm::vec4 fills[4] = {fill, fill, fill, fill};
    if (fill.w > 0.5f) {
        // The corners turned so the fill starts straight up and runs clockwise; positions
        // interpolate exactly, so the pixel only finds its pseudo-angle.
        const float s0 = std::sin(radial.start), c0 = std::cos(radial.start);
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 l = local[i];
            // A start of a quarter turn takes (1, 0) to (0, 1), so right becomes up. A direction
            // of -1 mirrors x, which lets a counter-clockwise fill be measured clockwise as well.
            const float x = (l.x * c0 - l.y * s0) * radial.direction;
            fills[i] = {x, l.y * c0 + l.x * s0, fill.z, 1.0f};
        }
    }
    batch.Add(corners, cellUv, color, ref.texture, shape, fills, local, variant);
    batch.Stats().uiQuads++;
}

void InterfacePass::DrawImage(const UIDrawCommand& c) {
    const SpriteRef ref = c.sprite.empty() ? store.White() : store.Sprite(c.sprite);
    glm::vec2 lo = c.min, hi = c.max;
    if (c.preserveAspect && ref.width > 0 && ref.height > 0 && !c.sprite.empty()) {
        const glm::vec2 size = hi - lo;
        // The sprite shrinks on one axis and stays centred: a square one in a 200 by 100 box is
        // drawn 100 by 100, starting 50 pixels in.
        const float aspect = static_cast<float>(ref.width) / static_cast<float>(ref.height);
        glm::vec2 fit = size;
        if (size.x / std::max(size.y, 1e-3f) > aspect)
            fit.x = size.y * aspect;
        else
            fit.y = size.x / aspect;
        lo = (c.min + c.max) * 0.5f - fit * 0.5f;
        hi = lo + fit;
    }
    glm::vec4 uv = ref.uv;
    glm::vec4 fill(0.0f);
    const float amount = std::clamp(c.fillAmount, 0.0f, 1.0f);
    switch (c.fill) {
        case UIDrawCommand::FillMethod::Horizontal:
            if (amount <= 0) return;
            // The uv is trimmed by the same share as the rectangle, so the picture is cut off
            // rather than squeezed. Origin 1 keeps the right end: at 0.25 a 100 pixel wide image
            // keeps x 75 to 100.
            if (c.fillOrigin == 1) {
                lo.x = hi.x - (hi.x - lo.x) * amount;
                uv.x = uv.z - (uv.z - uv.x) * amount;
            } else {
                hi.x = lo.x + (hi.x - lo.x) * amount;
                uv.z = uv.x + (uv.z - uv.x) * amount;
            }
            break;
        case UIDrawCommand::FillMethod::Vertical:
            if (amount <= 0) return;
            // With y down, origin 1 keeps the top part and other values keep the bottom.
            if (c.fillOrigin == 1) {
                hi.y = lo.y + (hi.y - lo.y) * amount;
                uv.w = uv.y + (uv.w - uv.y) * amount;
            } else {
                lo.y = hi.y - (hi.y - lo.y) * amount;
                uv.y = uv.w - (uv.w - uv.y) * amount;
            }
            break;
        case UIDrawCommand::FillMethod::Radial360: {
            if (amount <= 0) return;
            // Start directions clockwise from up: bottom, right, top, left.
            static const float kStart[4] = {3.14159265f, 1.5707963f, 0.0f, -1.5707963f};
            radial.start = kStart[std::clamp(c.fillOrigin, 0, 3)];
            radial.direction = c.fillClockwise ? 1.0f : -1.0f;
            const float end = amount * 6.2831853f;
            // The third value is the pseudo-angle where the fill ends, about 1 for a quarter and 2
            // for a half. The fourth turns the radial path on; a full amount leaves it at 0 and
            // draws as an ordinary image.
            fill = {0, 0, PseudoAngle(std::sin(end), std::cos(end)), amount < 1 ? 1.0f : 0.0f};
            break;
        }
        case UIDrawCommand::FillMethod::None:
            break;
    }
    const glm::vec2 half = (c.max - c.min) * 0.5f;
    // Limiting the radius to half the shorter side keeps opposite corners from overlapping.
    const float radius = std::min({c.cornerRadius, std::abs(half.x), std::abs(half.y)});
    AddScreenQuad(c, lo, hi, uv, ref, Premultiplied(c.color, false), {half, std::max(radius, 0.0f), 0}, fill);
}

void InterfacePass::DrawText(const UIDrawCommand& c) {
    if (c.text.empty() || c.color.a <= 0) return;
    const int px = std::max(1, static_cast<int>(std::lround(c.fontSize)));
    // The alignment counts row by row, three columns each: 5 is column 2, row 1, so right-aligned
    // and vertically centred.
    const int col = static_cast<int>(c.align) % 3, row = static_cast<int>(c.align) / 3;
    const SpriteRef ref = store.Text(c.text, c.font, px, 0, col);
    if (ref.width <= 0) return;
    const glm::vec2 size(ref.width, ref.height);
    glm::vec2 at;
    at.x = col == 0 ? c.min.x : col == 1 ? (c.min.x + c.max.x - size.x) * 0.5f : c.max.x - size.x;
    at.y = row == 0 ? c.min.y : row == 1 ? (c.min.y + c.max.y - size.y) * 0.5f : c.max.y - size.y;
    if (c.rotationDegrees == 0) at = glm::round(at);  // whole pixels keep glyphs crisp
    if (c.outlineWidth > 0 && c.outlineColor.a > 0) {
        const int ow = std::max(1, static_cast<int>(std::lround(c.outlineWidth)));
        const SpriteRef outline = store.Text(c.text, c.font, px, ow, col);
        if (outline.width > 0) {
            // The outline starts its own width up and left of the text, and is added first so that
            // the text lies over it.
            const glm::vec2 o = at - glm::vec2(static_cast<float>(ow));
            AddScreenQuad(c, o, o + glm::vec2(outline.width, outline.height), outline.uv, outline,
                          Premultiplied(c.outlineColor, false), glm::vec4(0.0f), glm::vec4(0.0f));
        }
    }
    // The outline may have moved the text's atlas entry: ask again.
    const SpriteRef text = store.Text(c.text, c.font, px, 0, col);
    AddScreenQuad(c, at, at + size, text.uv, text, Premultiplied(c.color, false), glm::vec4(0.0f),
                  glm::vec4(0.0f));
}

}  // namespace engine::gles
