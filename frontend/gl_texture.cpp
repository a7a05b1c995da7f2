/*
 * Supplies the texture cache with two callbacks, one that turns RGBA pixels into a mipmapped
 * OpenGL texture and one that deletes it; both need a current context.
 */
#include "frontend/gl_texture.h"

#include "frontend/gl.h"

namespace frontend {

TextureCache::Backend openGlTextures() {
  TextureCache::Backend b;
  b.upload = [](const TexturePixels& p) -> unsigned {
    // OpenGL never names a texture 0, so 0 can mean that there is none.
    if (p.width <= 0 || p.height <= 0) return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed; unpack settings left by other code would skew them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
  };
  b.release = [](unsigned id) {
    GLuint name = id;
    glDeleteTextures(1, &name);
  };
  return b;
}

}  // namespace frontend
