// The embossed lettering AND / YOU: 20 cubic Bezier strokes of varying width, raised as height
// fields, lit by five coloured lights on black. Reads only the pixel position (no time, no
// textures); writes the colour, no alpha. Black wherever the highest stroke is 0.01 or lower, so
// a positive red marks the lettering. Within a stroke group the highest stroke wins; between
// groups the normals are blended with weights exp(50 * height).

struct Bezier {
    vec2 p0;
    vec2 p1;
    vec2 p2;
    vec2 p3;
    bool is_end;
};

const int N = 20;
Bezier data[40];
vec3 data2[40]; // base width, narrowing towards the start, narrowing towards the end

void fill_tables()
{
    // A: both legs over the apex, then the crossbar.
    data[0] = Bezier(vec2(-1.21, -0.32), vec2(-1.11, -0.02), vec2(-1.01, 0.13), vec2(-0.85, 0.34), false);
    data[1] = Bezier(vec2(-0.85, 0.34), vec2(-0.85, 0.07), vec2(-0.83, -0.05), vec2(-0.83, -0.25), true);
    data[2] = Bezier(vec2(-0.88, -0.07), vec2(-0.97, -0.09), vec2(-0.98, -0.09), vec2(-1.09, -0.11), true);
    // N.
    data[3] = Bezier(vec2(-0.67, -0.20), vec2(-0.69, 0.00), vec2(-0.69, 0.14), vec2(-0.72, 0.36), false);
    data[4] = Bezier(vec2(-0.72, 0.36), vec2(-0.60, 0.25), vec2(-0.43, 0.08), vec2(-0.35, -0.06), false);
    data[5] = Bezier(vec2(-0.35, -0.06), vec2(-0.35, 0.09), vec2(-0.36, 0.28), vec2(-0.38, 0.44), true);
    // D: stem, then the bowl back to the top of the stem.
    data[6] = Bezier(vec2(-0.24, 0.51), vec2(-0.22, 0.35), vec2(-0.21, 0.17), vec2(-0.21, 0.01), false);
    data[7] = Bezier(vec2(-0.21, 0.01), vec2(-0.21, 0.01), vec2(-0.02, 0.09), vec2(0.04, 0.22), false);
    data[8] = Bezier(vec2(0.04, 0.22), vec2(0.10, 0.35), vec2(0.09, 0.44), vec2(0.02, 0.50), false);
    data[9] = Bezier(vec2(0.02, 0.50), vec2(-0.04, 0.56), vec2(-0.24, 0.51), vec2(-0.24, 0.51), true);
    // Y: left arm, then right arm and tail.
    data[10] = Bezier(vec2(-0.27, -0.06), vec2(-0.24, -0.20), vec2(-0.16, -0.28), vec2(-0.08, -0.35), true);
    data[11] = Bezier(vec2(0.14, 0.15), vec2(0.00, 0.00), vec2(-0.10, -0.32), vec2(-0.12, -0.88), true);
    // O, a closed loop.
    data[12] = Bezier(vec2(0.18, -0.02), vec2(0.09, -0.09), vec2(0.08, -0.27), vec2(0.15, -0.36), false);
    data[13] = Bezier(vec2(0.15, -0.36), vec2(0.18, -0.40), vec2(0.26, -0.42), vec2(0.31, -0.39), false);
    data[14] = Bezier(vec2(0.31, -0.39), vec2(0.41, -0.33), vec2(0.46, -0.15), vec2(0.40, -0.06), false);
    data[15] = Bezier(vec2(0.40, -0.06), vec2(0.36, 0.00), vec2(0.24, 0.02), vec2(0.18, -0.02), true);
    // U: left side, bottom, right side; then the right down-stroke.
    data[16] = Bezier(vec2(0.50, 0.10), vec2(0.53, 0.07), vec2(0.54, -0.09), vec2(0.53, -0.20), false);
    data[17] = Bezier(vec2(0.53, -0.20), vec2(0.53, -0.31), vec2(0.63, -0.35), vec2(0.70, -0.25), false);
    data[18] = Bezier(vec2(0.70, -0.25), vec2(0.78, -0.16), vec2(0.78, 0.02), vec2(0.79, 0.16), true);
    data[19] = Bezier(vec2(0.79, 0.16), vec2(0.80, 0.05), vec2(0.79, -0.21), vec2(0.81, -0.25), true);

    data2[0] = vec3(0.08, 0.02, 0.0);
    data2[1] = vec3(0.08, 0.0, 0.02);
    data2[2] = vec3(0.05, 0.0, 0.0);
    data2[3] = vec3(0.08, 0.02, 0.0);
    data2[4] = vec3(0.08, 0.0, 0.02);
    data2[5] = vec3(0.08, 0.02, 0.0);
    data2[6] = vec3(0.08, 0.0, 0.02);
    data2[7] = vec3(0.06, 0.0, 0.0);
    data2[8] = vec3(0.07, 0.01, 0.0);
    data2[9] = vec3(0.08, 0.01, 0.0);
    data2[10] = vec3(0.06, 0.02, 0.01);
    data2[11] = vec3(0.07, 0.02, 0.02);
    data2[12] = vec3(0.07, 0.01, 0.0);
    data2[13] = vec3(0.07, 0.0, 0.0);
    data2[14] = vec3(0.07, 0.0, 0.01);
    data2[15] = vec3(0.06, 0.0, 0.0);
    data2[16] = vec3(0.06, 0.01, 0.0);
    data2[17] = vec3(0.07, 0.01, 0.01);
    data2[18] = vec3(0.06, 0.0, 0.02);
    data2[19] = vec3(0.05, 0.0, 0.0);
}

// The point of the curve nearest p, found by 13 rounds of halving, as (s0, t_low). The half is
// chosen by the inner control points next to the split, ties going to the first half.
vec3 bezier_eval(vec2 p, vec2 p0, vec2 p1, vec2 p2, vec2 p3)
{
    float t_low = 0.0;
    float i = 0.5;
    vec2 s0 = p0;
    while (i > 0.0001) {
        vec2 q0 = (p0 + p1) * 0.5;
        vec2 q1 = (p1 + p2) * 0.5;
        vec2 q2 = (p2 + p3) * 0.5;
        vec2 r0 = (q0 + q1) * 0.5;
        vec2 r1 = (q1 + q2) * 0.5;
        s0 = (r0 + r1) * 0.5;
        if (length(r0 - p) > length(r1 - p)) {
            p0 = s0;
            p1 = r1;
            p2 = q2;
            t_low += i;
        } else {
            p1 = q0;
            p2 = r0;
            p3 = s0;
        }
        i *= 0.5;
    }
    return vec3(s0, t_low);
}

vec3 bezier_eval_struct(vec2 p, Bezier b)
{
    return bezier_eval(p, b.p0, b.p1, b.p2, b.p3);
}

// 0.05 on the curve, 0 at the local width, negative beyond.
float get_height(vec2 p, vec3 s0t, vec3 widths)
{
    float t = s0t.z;
    float w = widths.x - smoothstep(0.6, 0.0, t) * widths.y - smoothstep(0.4, 1.0, t) * widths.z;
    float d = length(s0t.xy - p);
    return 0.05 - d * 0.05 / w;
}

vec3 get_normal(vec2 p, vec2 s0)
{
    float d = length(s0 - p);
    float s = smoothstep(0.0, 0.05, d);
    // So close to the centre line the normal is (0, 0, 1) to float precision; the literal form
    // would divide by zero there.
    if (s < 1e-20)
        return vec3(0.0, 0.0, 1.0);
    vec2 g = normalize(s0 - p);
    return normalize(vec3(-g.x, -g.y, 0.05 / s));
}

vec3 diffuse(vec2 p, vec3 n, vec3 lightPos, vec3 lightColor)
{
    vec3 l = normalize(lightPos - vec3(p.x, p.y, 0.0));
    float falloff = max(0.0, 1.5 - 0.8 * length(p - lightPos.xy));
    return lightColor * max(dot(n, l), 0.0) * falloff;
}

vec3 andyou(vec2 p, vec3 bgcolor)
{
    float max_h = -1.0;
    float max_h_inner = -5.0;
    vec3 normal_dir = vec3(0.0, 0.0, 0.0);
    // The first group always stores a normal (its height stays above -2 on screen).
    vec3 normal_dir_inner = vec3(0.0, 0.0, 0.0);
    for (int i = 0; i < N; i++) {
        vec3 s0t = bezier_eval_struct(p, data[i]);
        float h = get_height(p, s0t, data2[i]);
        if (h > max_h_inner) {
            max_h_inner = h;
            normal_dir_inner = get_normal(p, s0t.xy);
        }
        if (data[i].is_end) {
            normal_dir += exp(50.0 * max_h_inner) * normal_dir_inner;
            max_h = max(max_h, max_h_inner);
            max_h_inner = -1.0;
        }
    }
    // Far from the letters the weights underflow and the sum can vanish; the pixel is black
    // there whatever the normal, so any unit vector keeps it finite.
    if (dot(normal_dir, normal_dir) > 1e-30)
        normal_dir = normalize(normal_dir);
    else
        normal_dir = vec3(0.0, 0.0, 1.0);

    float ambient = 0.3;
    vec3 color = ambient * vec3(0.5, 0.8, 1.0);
    vec3 color2 = diffuse(p, normal_dir, vec3(1.7, -0.6, 0.1), vec3(1.5, 0.5, 0.5));
    color2 += diffuse(p, normal_dir, vec3(1.0, 0.0, 0.2), vec3(0.3, 0.2, 0.2));
    color2 += diffuse(p, normal_dir, vec3(clamp(p.x, -1.5, -0.8), 1.0, 0.1), vec3(1.2, 1.0, 1.5));
    color2 += diffuse(p, normal_dir, vec3(0.0, -0.8, 0.3), vec3(0.3, 0.4, 1.5));
    color2 += diffuse(p, normal_dir, vec3(-1.15, -0.9, 0.3), vec3(0.3, 0.4, 1.5));
    color = color + (1.0 - ambient) * color2;
    color = color * smoothstep(0.0, 0.01, max_h);
    float mixfactor = 0.6 + 0.4 * smoothstep(0.025, 0.01, max_h);
    vec3 finalcolor = mix(3.0 * color, 0.8 * bgcolor, mixfactor);
    return finalcolor;
}

void main()
{
    fill_tables();
    vec2 p = gl_FragCoord.xy / 540.0 - vec2(1.78, 1.3);
    gl_FragColor.rgb = andyou(p, vec3(0.0, 0.0, 0.0));
}
