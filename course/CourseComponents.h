#pragma once

// Makes the course's behaviours known to templates by their type names.
void RegisterCourseComponents();
