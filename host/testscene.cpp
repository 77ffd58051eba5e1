// The test scene ray tracer: spheres on a checkered ground under one
// directional light, with hard shadows, a specular highlight and one bounce of
// reflection, two by two samples per pixel.
#include "host/testscene.h"

#include "host/tiledrender.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Builds a random scene from a seed and ray traces it tile by tile. The KvTestScene constructor
// places spheres, light and camera once, in a Model that is only read afterwards, so several
// threads can call traceTile() at the same time as long as their tiles do not overlap. For each
// pixel, traceTile() sends four rays from the eye into trace(), which finds the nearest surface,
// shades it and calls itself for the reflection. Ray directions are kept at unit length, because
// hitSphere() depends on it.
struct Vec
{
    double x = 0.0, y = 0.0, z = 0.0;
};

Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
double dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec cross(Vec a, Vec b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec normalized(Vec a)
{
    return a * (1.0 / std::sqrt(dot(a, a)));
}

// A small generator of our own, so that a seed gives the same scene with
// every standard library.
class SceneRandom
{
public:
    explicit SceneRandom(quint32 seed) : m_state(quint64(seed) * 0x9E3779B97F4A7C15ULL + 1) { }
    double next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the top 53 bits, as many as a double holds exactly; scaling by 1/2^53
        // gives a value from 0 up to but not including 1.
        return double(m_state >> 11) * (1.0 / 9007199254740992.0);
    }
    double between(double low, double high) { return low + (high - low) * next(); }

private:
    quint64 m_state;
};

struct Sphere
{
    Vec centre;
    double radius = 1.0;
    Vec colour;
    double reflectivity = 0.0;
    double shininess = 40.0;
};

struct Scene
{
    std::vector<Sphere> spheres;
    Vec toLight;
    Vec eye{0.0, 1.6, -6.5};
    // forward has unit length; right and up are scaled to half the image's width and height at
    // distance 1 from the eye.
    Vec forward, right, up;
    double halfHeight = 0.0;
};

constexpr double kEpsilon = 1e-6;
constexpr double kFarPlane = 200.0;
const Vec kHorizon{0.85, 0.90, 1.00};
const Vec kZenith{0.30, 0.50, 0.90};

Vec hsvColour(double h, double s, double v)
{
    const double sector = h * 6.0;
    // The cap covers h = 1.0, whose sector 6 has no case of its own. For h = 0.5, s = 0.5, v = 0.9
    // the sector is 3 and f is 0, so p = 0.45 and q = 0.9 give (0.45, 0.9, 0.9).
    const int i = std::min(5, int(sector));
    const double f = sector - i;
    const double p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

Scene buildScene(quint32 seed, double aspect)
{
    SceneRandom random(seed);
    Scene scene;
    const int count = 3 + std::min(2, int(random.next() * 3.0));
    for (int i = 0; i < count; ++i) {
        Sphere s;
        s.radius = random.between(0.35, 0.9);
        // Keep the spheres apart; after enough tries take the last place drawn.
        for (int attempt = 0; attempt < 50; ++attempt) {
            // The centre's height equals the radius, so each sphere rests on the ground at y = 0.
            s.centre = {random.between(-2.6, 2.6), s.radius, random.between(-1.0, 3.0)};
            const bool clear = std::none_of(
                scene.spheres.begin(), scene.spheres.end(), [&](const Sphere& o) {
                    const double dx = o.centre.x - s.centre.x, dz = o.centre.z - s.centre.z;
                    return std::sqrt(dx * dx + dz * dz) < o.radius + s.radius + 0.05;
                });
            if (clear)
                break;
        }
        s.colour = hsvColour(random.next(), random.between(0.55, 0.9), 0.9);
        s.reflectivity = random.between(0.0, 0.35);
        s.shininess = random.between(20.0, 80.0);
        scene.spheres.push_back(s);
    }
    const double azimuth = random.between(0.0, 2.0 * M_PI);
    // Between 30 and 60 degrees, so the light is above the ground and inShadow() need not test the
    // ground as a blocker.
    const double elevation = random.between(M_PI / 6.0, M_PI / 3.0);
    scene.toLight = normalized({std::cos(azimuth) * std::cos(elevation), std::sin(elevation),
                                std::sin(azimuth) * std::cos(elevation)});

    scene.forward = normalized(Vec{0.0, 0.6, 0.8} - scene.eye);
    scene.right = normalized(cross({0.0, 1.0, 0.0}, scene.forward));
    scene.up = cross(scene.forward, scene.right);
    scene.halfHeight = std::tan(38.0 * M_PI / 360.0);
    // Scaled only now, since up was derived from a unit-length right.
    scene.right = scene.right * (scene.halfHeight * aspect);
    scene.up = scene.up * scene.halfHeight;
    return scene;
}

// Distance along the ray to the sphere, or a negative value for a miss.
double hitSphere(const Sphere& s, Vec origin, Vec dir)
{
    const Vec oc = origin - s.centre;
    // With a unit dir the hit solves t*t + 2*b*t + c = 0. From 5 units away straight at a sphere
    // of radius 1: b = -5, c = 24, disc = 1, so t = 4.
    const double b = dot(oc, dir);
    const double c = dot(oc, oc) - s.radius * s.radius;
    const double disc = b * b - c;
    if (disc < 0.0)
        return -1.0;
    const double root = std::sqrt(disc);
    double t = -b - root;
    // The near crossing lies behind or at the origin, so the far one is tried; it is negative too
    // when the whole sphere is behind.
    if (t < kEpsilon)
        t = -b + root;
    return t;
}

bool inShadow(const Scene& scene, Vec point)
{
    return std::any_of(scene.spheres.begin(), scene.spheres.end(), [&](const Sphere& s) {
        return hitSphere(s, point, scene.toLight) > kEpsilon;
    });
}

Vec sky(Vec dir)
{
    const double t = std::max(0.0, dir.y);
    return kHorizon * (1.0 - t) + kZenith * t;
}

Vec trace(const Scene& scene, Vec origin, Vec dir, int depth)
{
    // Starting at the far plane makes anything beyond 200 units count as a miss.
    double nearest = kFarPlane;
    const Sphere* hit = nullptr;
    for (const Sphere& s : scene.spheres) {
        const double t = hitSphere(s, origin, dir);
        if (t > kEpsilon && t < nearest) {
            nearest = t;
            hit = &s;
        }
    }
    // Solves origin.y + t * dir.y = 0: from height 1.6 with dir.y = -0.2, t = 8. Level and rising
    // rays are excluded, which also avoids dividing by zero.
    const double groundT = dir.y < -kEpsilon ? -origin.y / dir.y : -1.0;
    const bool ground = groundT > kEpsilon && groundT < nearest;
    if (!hit && !ground)
        return sky(dir);

    const double t = ground ? groundT : nearest;
    const Vec point = origin + dir * t;
    Vec normal{0.0, 1.0, 0.0};
    Vec base;
    double reflectivity = 0.12;
    double shininess = 10.0;
    if (!ground) {
        normal = normalized(point - hit->centre);
        base = hit->colour;
        reflectivity = hit->reflectivity;
        shininess = hit->shininess;
    } else {
        // Points stay within the far plane, so the tile numbers fit an int.
        const bool dark = (int(std::floor(point.x)) + int(std::floor(point.z))) & 1;
        base = dark ? Vec{0.42, 0.42, 0.45} : Vec{0.80, 0.80, 0.78};
    }

    // Starts the shadow and mirror rays just off the surface, so that rounding does not make them
    // hit the point they leave.
    const Vec lifted = point + normal * 1e-4;
    const double lit = inShadow(scene, lifted) ? 0.0 : 1.0;
    const double diffuse = std::max(0.0, dot(normal, scene.toLight)) * lit;
    const Vec halfway = normalized(scene.toLight - dir);
    const double specular = std::pow(std::max(0.0, dot(normal, halfway)), shininess) * 0.5 * lit;
    Vec colour = base * (0.18 + 0.82 * diffuse) + Vec{specular, specular, specular};

    // Depth 0 is the eye ray and depth 2 reflects no further, so the recursion ends after at most
    // three rays in a chain.
    if (depth < 2 && reflectivity > 0.0) {
        const Vec mirrored = dir - normal * (2.0 * dot(dir, normal));
        colour = colour * (1.0 - reflectivity)
            + trace(scene, lifted, mirrored, depth + 1) * reflectivity;
    }
    if (ground) {
        // Fade the far ground into the horizon so that its tiles do not shimmer.
        const double haze = 1.0 - std::exp(-t * 0.04);
        colour = colour * (1.0 - haze) + kHorizon * haze;
    }
    return colour;
}

int toByte(double value)
{
    // Written negated so that NaN also gives 0.
    if (!(value > 0.0))
        return 0;
    return int(std::min(value, 1.0) * 255.0 + 0.5);
}

} // namespace

struct KvTestScene::Model
{
    Scene scene;
    int width = 0;
    int height = 0;
};

KvTestScene::KvTestScene(const QSize& size, quint32 seed) : m_size(size)
{
    // Leaves m_model null, which isValid() reports, and keeps a zero height out of the aspect
    // division below.
    if (size.isEmpty())
        return;
    auto model = std::make_shared<Model>();
    model->scene = buildScene(seed, double(size.width()) / double(size.height()));
    model->width = size.width();
    model->height = size.height();
    m_model = std::move(model);
}

bool KvTestScene::traceTile(const QRect& tile, uchar* bits, qsizetype bytesPerLine,
                            const std::atomic<bool>* cancel) const
{
    if (!m_model)
        return false;
    const Scene& scene = m_model->scene;
    const int width = m_model->width, height = m_model->height;
    const QRect area = tile & QRect(QPoint(0, 0), m_size);
    static const double offsets[2] = {0.25, 0.75};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        // bits is the first row of the whole image, not of the tile.
        QRgb* row = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
        for (int x = area.left(); x <= area.right(); ++x) {
            Vec sum;
            for (double oy : offsets) {
                for (double ox : offsets) {
                    // u and v run from -1 to 1 across the image, with v flipped because rows count
                    // downwards. In an image 4 pixels wide the first sample has u = -0.875.
                    const double u = 2.0 * (x + ox) / width - 1.0;
                    const double v = 1.0 - 2.0 * (y + oy) / height;
                    const Vec dir = normalized(scene.forward + scene.right * u + scene.up * v);
                    sum = sum + trace(scene, scene.eye, dir, 0);
                }
            }
            // Averaged before toByte() clamps, so a highlight above 1 keeps its full weight.
            sum = sum * 0.25;
            row[x] = qRgb(toByte(sum.x), toByte(sum.y), toByte(sum.z));
        }
    }
    return true;
}

QImage renderTestScene(const QSize& size, quint32 seed, int threadCount)
{
    KvTiledRender render(size, seed);
    if (!render.start(threadCount))
        return QImage();
    render.wait();
    return render.image();
}
