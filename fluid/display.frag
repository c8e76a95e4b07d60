// Copies a field's three channels to the target unchanged.
uniform sampler2D Color;

void main()
{
    gl_FragColor = vec4(texture2D(Color, gl_FragCoord.xy / vec2(1920.0, 1080.0)).xyz, 1.0);
}
