// The path-traced cube: a tumbling cube of half-size 0.3 seen from a camera circling it, glowing
// light cones along the cube's axes, a blinking grid at the far end of rays that miss, two
// reflections per ray, four motion-blurred samples per channel, and red and blue evaluated at
// screen positions shifted diagonally against green. Reads the scene-local time from
// gl_Color.x (T/65535) and the pixel position; writes every pixel's colour, no alpha. Each pixel
// is a pure function of its position and the time.

const float EPS = 0.001;
const int NSAMPLES = 4;
const vec3 lightcolor = vec3(0.7, 1.0, 1.5);

float time;    // 257 * gl_Color.x, that is T/255
mat3 rotate;   // the cube's rotation for the current sample
float seed;    // pseudo-random state of the current evaluation
float fresnel; // surface weight of the current evaluation

float unsigned_box(vec3 p, float b)
{
    return length(max(abs(p) - b, 0.0));
}

float d8(vec3 p, float r)
{
    return (abs(p.x) + abs(p.y) + abs(p.z) - r) * 0.57735;
}

float rep(float x, float m)
{
    return mod(x + 0.5 * m, m) - 0.5 * m;
}

vec3 rep(vec3 x, float m)
{
    return mod(x + 0.5 * m, m) - 0.5 * m;
}

float vmin(vec3 v)
{
    return min(min(v.x, v.y), v.z);
}

float cross_dist_d8(vec3 q, float b)
{
    q = abs(q);
    return vmin(abs(q + q.zxy)) - b;
}

float dist(vec3 p)
{
    return unsigned_box(rotate * p, 0.3);
}

// 0 on the cube's axes, growing with the angle from the nearest; the divisor uses the
// unrotated point.
float lightcone(vec3 p)
{
    return cross_dist_d8((rotate * p) / (8.0 * d8(p, -0.15)), 0.0);
}

float hash(float x)
{
    return fract(sin(x) * 43758.5453);
}

vec3 cosineDirection(float s, vec3 n)
{
    float u = hash(78.233 + s);
    float w = hash(10.873 + s);
    float a = 6.2831853 * w;
    float z = 2.0 * u - 1.0;
    return normalize(n + vec3(sqrt(1.0 - z * z) * cos(a), sqrt(1.0 - z * z) * sin(a), z));
}

// Rx(a) * Ry(b): Ry acts first.
mat3 cube_rotation(float a, float b)
{
    mat3 ry = mat3(cos(b), 0.0, sin(b), 0.0, 1.0, 0.0, -sin(b), 0.0, cos(b));
    mat3 rx = mat3(1.0, 0.0, 0.0, 0.0, cos(a), -sin(a), 0.0, sin(a), cos(a));
    return rx * ry;
}

// Central differences of the cube's distance: its gradient, also far from the cube.
vec3 getNormal(vec3 p)
{
    vec3 e1 = vec3(0.0005, 0.0000005, 0.0000005);
    vec3 e2 = vec3(0.0000005, 0.0005, 0.0000005);
    vec3 e3 = vec3(0.0000005, 0.0000005, 0.0005);
    return normalize(vec3(dist(p + e1) - dist(p - e1), dist(p + e2) - dist(p - e2),
                          dist(p + e3) - dist(p - e3)));
}

// "up" is cross(forward, right), so the picture comes out mirrored top to bottom.
vec3 get_ray_dir(vec3 position, vec3 target, float AoV, vec2 p)
{
    vec3 forward = normalize(target - position);
    vec3 right = normalize(cross(forward, vec3(0.0, 1.0, 0.0)));
    vec3 up = normalize(cross(forward, right));
    float ratio = 2.0 * tan(AoV / 2.0);
    vec2 q = p * ratio;
    return normalize(q.x * right + q.y * up + forward);
}

float march(vec3 p, vec3 dir)
{
    float t = 0.0;
    int n = 0;
    while (t < 10.0) {
        float d = dist(p + dir * t);
        if (d < EPS)
            break;
        if (n > 50)
            break;
        n++;
        t += d;
    }
    return t;
}

float march2(vec3 p, vec3 dir, float tmax)
{
    float t = 0.0;
    int n = 0;
    float glow = 0.0;
    while (t < tmax) {
        float d = lightcone(p + dir * t);
        glow += max(0.0, 1.0 - 200.0 * d * d);
        if (n > 50)
            break;
        n++;
        t += 0.5 * d;
    }
    return min(1.0, glow);
}

// Alternating slabs with dark lines on the 0.1 lattice; each axis blinks off for 1.5 of every 5
// time units.
vec3 grid_emission(vec3 P, float time_, vec3 mat, float matfactor)
{
    vec3 g = sign(rep(P, 0.4));
    g *= smoothstep(0.0, 0.02, vmin(abs(rep(P, 0.1))));
    g.x *= step(-1.0, rep(time_, 5.0));
    g.y *= step(-1.0, rep(time_ + 4.0, 5.0));
    g.z *= step(-1.0, rep(time_ + 2.0, 5.0));
    return vec3(0.4, 0.4, 0.8) * max(g.x + g.y + g.z, 0.0) * matfactor * mat;
}

vec3 main2(vec2 p)
{
    vec3 result = vec3(0.0);
    seed = hash(54654.0 * p.x + 41234.0 * p.y + time);
    // Until a segment ends at the cube, rays have met no surface: no ambient, full weight on.
    fresnel = 0.0;
    for (int s = 0; s < NSAMPLES; s++) {
        float time_ = time - 0.3 * hash(time + seed);
        rotate = cube_rotation(time_, 0.5 * time_ + 0.1);
        // The camera follows the unblurred time; only the cube and the grid are blurred.
        vec3 pos = vec3(sin(time), 0.5, cos(time));
        vec3 dir = get_ray_dir(pos, vec3(0.0, 0.25, 0.0), 0.8, p);
        vec3 mat = vec3(1.0);
        float matfactor = 1.0;
        dir = normalize(dir + 0.001 * cosineDirection(seed, dir));
        seed = hash(seed);
        for (int bounce = 0; bounce < 2; bounce++) {
            float t = march(pos, dir);
            result += march2(pos, dir, t) * mat * matfactor * 0.2 * lightcolor;
            pos = pos + dir * t;
            vec3 N = getNormal(pos);
            if (unsigned_box(pos, 1.0) > 0.0)
                result += grid_emission(pos, time_, mat, matfactor);
            if (unsigned_box(rotate * pos, 0.5) < 10.0 * EPS) {
                fresnel = 0.3;
                mat = mix(mat, vec3(0.4, 1.2, 0.8), fresnel);
            }
            result += matfactor * mat * fresnel * vec3(0.2, 0.2, 0.2);
            matfactor *= 1.0 - fresnel;
            dir = reflect(dir, N);
            dir = normalize(dir + 0.01 * cosineDirection(seed, dir));
            seed = hash(seed);
            pos = pos + N * EPS;
        }
    }
    result /= float(NSAMPLES);
    return pow(result, vec3(0.7));
}

void main()
{
    time = 257.0 * gl_Color.x;
    vec2 p = gl_FragCoord.xy / 540.0 - vec2(1.78, 1.0);
    float s_r = 0.03 + 0.01 * sin(29.0 * p.y);
    float s_b = 0.03 + 0.01 * sin(25.0 * p.y);
    gl_FragColor.r = main2(p + s_r).r;
    gl_FragColor.g = main2(p).g;
    gl_FragColor.b = main2(p - s_b).b;
}
