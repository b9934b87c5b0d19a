/*
 * Places a part relative to its object: scale first, then rotation, then translation.
 */
#include "ShapePart.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 ShapePart::LocalMatrix() const {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

}  // namespace engine
