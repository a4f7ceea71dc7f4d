/*
 * Compares two polygons field by field and labels each vertex mismatch with its index.
 */
#pragma once
// Two Box2D polygons alike to the bit: vertices, normals, centroid and radius.
#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

inline void ExpectSameBits(const b2PolygonShape& a, const b2PolygonShape& b) {
    // Ends only this helper, not the calling test, and keeps the loop from comparing vertices that
    // one polygon lacks.
    ASSERT_EQ(a.m_count, b.m_count);
    for (int i = 0; i < a.m_count; ++i) {
        EXPECT_EQ(a.m_vertices[i].x, b.m_vertices[i].x) << i;
        EXPECT_EQ(a.m_vertices[i].y, b.m_vertices[i].y) << i;
        EXPECT_EQ(a.m_normals[i].x, b.m_normals[i].x) << i;
        EXPECT_EQ(a.m_normals[i].y, b.m_normals[i].y) << i;
    }
    EXPECT_EQ(a.m_centroid.x, b.m_centroid.x);
    EXPECT_EQ(a.m_centroid.y, b.m_centroid.y);
    EXPECT_EQ(a.m_radius, b.m_radius);
}
