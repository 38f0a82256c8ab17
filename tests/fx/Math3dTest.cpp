// The vector, matrix and quaternion library against GLM, in double
// precision for the fixed-point forms and in single precision for the
// float forms: sums, dot and cross products, scaling, rotations about each
// axis and the Y-X-Z composite, matrix products and transforms, the
// Hamilton product, and the quaternion's matrix, which is GLM's mat3_cast
// read row for column (the transpose of the textbook matrix).
#include "fx/Math3d.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
	// One step of 16.16 fixed point; every fixed-point tolerance below is a count of these steps.
	constexpr double UNIT = 1.0 / 65536.0;

	// Reads a raw 16.16 value as a double, so 0x18000 (98304) gives 1.5.
	double real(std::int32_t fixed)
	{
		return fixed * UNIT;
	}

	// Goes through toFixedPoint, which the float test below shows truncates towards zero and
	// saturates at the int32 ends.
	VectorFP fixed(const glm::dvec3& v)
	{
		return VectorFP{toFixedPoint(v.x), toFixedPoint(v.y), toFixedPoint(v.z)};
	}

	QuaternionFP fixed(const glm::dquat& q)
	{
		return QuaternionFP{toFixedPoint(q.w), toFixedPoint(q.x), toFixedPoint(q.y), toFixedPoint(q.z)};
	}

	::testing::AssertionResult near(const glm::dvec3& expected, const VectorFP& v, double units)
	{
		// A component may differ from GLM by at most units steps; 0 demands the exact value, which
		// the few-bit VECTORS allow.
		const double got[] = {real(v.x), real(v.y), real(v.z)};
		for (int i = 0; i < 3; i++)
			if (std::fabs(expected[i] - got[i]) > units * UNIT)
				return ::testing::AssertionFailure() << "component " << i << ": " << got[i] << " for " << expected[i];
		return ::testing::AssertionSuccess();
	}

	::testing::AssertionResult near(const glm::vec3& expected, const VectorFloat& v, float tolerance = 1e-5f)
	{
		// Absolute difference in float against one tolerance for every component.
		const float got[] = {v.x, v.y, v.z};
		for (int i = 0; i < 3; i++)
			if (std::fabs(expected[i] - got[i]) > tolerance)
				return ::testing::AssertionFailure() << "component " << i << ": " << got[i] << " for " << expected[i];
		return ::testing::AssertionSuccess();
	}

	// GLM stores columns: element (row i, column j) is m[j][i]. An element
	// is worth unit.
	template<class T>
	::testing::AssertionResult near(const glm::dmat4& expected, const T (&form)[4][4], double unit, double tolerance)
	{
		// form[i][j] is row i, column j, so it is matched against expected[j][i]; each raw element
		// is multiplied by unit before the difference is taken.
		for (int i = 0; i < 4; i++)
			for (int j = 0; j < 4; j++)
				if (std::fabs(expected[j][i] - form[i][j] * unit) > tolerance)
					return ::testing::AssertionFailure() << "element " << i << j << ": " << form[i][j] * unit
					                                     << " for " << expected[j][i];
		return ::testing::AssertionSuccess();
	}

	::testing::AssertionResult near(const glm::dmat4& expected, const MatrixFP& m, double units)
	{
		// Raw fixed-point elements are scaled by UNIT, and the tolerance in steps becomes units *
		// UNIT.
		return near(expected, m.form, UNIT, units * UNIT);
	}

	::testing::AssertionResult near(const glm::dmat4& expected, const MatrixFloat& m, double tolerance = 1e-5)
	{
		// Float elements need no scaling, so unit is 1 and the tolerance is absolute.
		return near(expected, m.form, 1.0, tolerance);
	}

	::testing::AssertionResult near(const glm::dquat& expected, const QuaternionFP& q, double units)
	{
		// Both sides in w, x, y, z order, matching how the quaternions are built here.
		const double got[] = {real(q.w), real(q.x), real(q.y), real(q.z)};
		const double want[] = {expected.w, expected.x, expected.y, expected.z};
		for (int i = 0; i < 4; i++)
			if (std::fabs(want[i] - got[i]) > units * UNIT)
				return ::testing::AssertionFailure() << "component " << i << ": " << got[i] << " for " << want[i];
		return ::testing::AssertionSuccess();
	}

	VectorFloat floats(const glm::dvec3& v)
	{
		return VectorFloat((float)v.x, (float)v.y, (float)v.z);
	}

	QuaternionFloat floats(const glm::dquat& q)
	{
		// Scalar part first, then the vector part.
		return QuaternionFloat{(float)q.w, VectorFloat((float)q.x, (float)q.y, (float)q.z)};
	}

	// Angle in radians about the given axis, starting from the identity.
	glm::dmat4 rotation(double angle, const glm::dvec3& axis)
	{
		return glm::rotate(glm::dmat4(1.0), angle, axis);
	}

	const glm::dvec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

	// Values of a few bits each, exact in 16.16 and in float.
	const glm::dvec3 VECTORS[][2] = {
		{{1.5, -2.25, 0.125}, {3.0, 0.5, -1.75}},
		{{-7.0, 0.0, 2.5}, {0.25, -0.375, 4.0}},
		{{100.5, 3.0, -0.0625}, {-0.5, 12.0, 1.0}},
	};

	// Covers zero, a quarter turn and both signs, up to nearly half a turn.
	const double ANGLES[] = {0.0, 0.3, -1.2, 1.5707963267948966, 2.5, -3.0};
}

TEST(Math3d, FixedPointVectorsAgreeWithGLM)
{
	for (const auto& pair : VECTORS)
	{
		const glm::dvec3 a = pair[0], b = pair[1];
		const VectorFP fa = fixed(a), fb = fixed(b);
		// Sums, differences and negation must be exact, since every input is exact in 16.16.
		EXPECT_TRUE(near(a + b, fa + fb, 0));
		EXPECT_TRUE(near(a - b, fa - fb, 0));
		EXPECT_TRUE(near(-a, -fa, 0));
		// The dot product, written fa * fb, may drift by three steps and the cross product, fa ^
		// fb, by two.
		EXPECT_NEAR(glm::dot(a, b), real(fa * fb), 3 * UNIT);
		EXPECT_TRUE(near(glm::cross(a, b), fa ^ fb, 2));
		// -0.75 is exact in 16.16, and scaling may lose one step.
		EXPECT_TRUE(near(-0.75 * a, toFixedPoint(-0.75) * fa, 1));
	}
}

TEST(Math3d, FloatVectorsAgreeWithGLMAndConvertByTruncation)
{
	for (const auto& pair : VECTORS)
	{
		// Narrowing the doubles to float first gives GLM and VectorFloat identical inputs.
		const glm::vec3 a(pair[0]), b(pair[1]);
		const VectorFloat fa = floats(pair[0]), fb = floats(pair[1]);
		EXPECT_TRUE(near(a + b, fa + fb));
		EXPECT_TRUE(near(a - b, fa - fb));
		EXPECT_TRUE(near(-a, -fa));
		EXPECT_TRUE(near(2.5f * a, 2.5f * fa));
		EXPECT_FLOAT_EQ(glm::dot(a, b), fa * fb);
		EXPECT_TRUE(near(glm::cross(a, b), fa ^ fb, 1e-4f));
		EXPECT_FLOAT_EQ(glm::length(a), fa.length());
		VectorFloat unit = fa;
		unit.normalize();
		EXPECT_TRUE(near(glm::normalize(a), unit));
		EXPECT_TRUE(near(pair[0], fa.convertToFixedPoint(), 0));
		EXPECT_TRUE(near(a, VectorFloat(fixed(pair[0]))));
	}
	// Normalising the zero vector must give zeros, not the result of dividing by a zero length.
	VectorFloat zero(0, 0, 0);
	zero.normalize();
	EXPECT_TRUE(near(glm::vec3(0), zero));

	// int(65536 * v) rounds towards zero; past the range, its ends.
	const VectorFP truncated = VectorFloat(-1.0f / 131072, 0.99999f, -1.00001f).convertToFixedPoint();
	// Worked: -1/131072 is half a step and truncates to 0, 0.99999 * 65536 = 65535.34 gives 65535,
	// and -1.00001 * 65536 = -65536.66 gives -65536.
	EXPECT_EQ(0, truncated.x);
	EXPECT_EQ(65535, truncated.y);
	EXPECT_EQ(-65536, truncated.z);
	// 40000 lies beyond the 16.16 range, which ends just below 32768, so it saturates.
	EXPECT_EQ(std::numeric_limits<std::int32_t>::max(), toFixedPoint(40000.0));
	EXPECT_EQ(std::numeric_limits<std::int32_t>::min(), toFixedPoint(-40000.0));
}

TEST(Math3d, VectorReadsThreeRawFloatsFromAFile)
{
	std::FILE* file = std::tmpfile();
	ASSERT_NE(nullptr, file);
	const float written[] = {1.25f, -3.5f, 1e6f, 7.0f};
	ASSERT_EQ(4u, std::fwrite(written, sizeof(float), 4, file));
	// Rewinding makes the reads start at the first of the four written floats.
	std::rewind(file);
	VectorFloat v(0, 0, 0);
	EXPECT_TRUE(v.readFromFile(file));
	EXPECT_TRUE(near(glm::vec3(1.25f, -3.5f, 1e6f), v, 0));
	// One float left: the vector stays.
	EXPECT_FALSE(v.readFromFile(file));
	EXPECT_TRUE(near(glm::vec3(1.25f, -3.5f, 1e6f), v, 0));
	std::fclose(file);
}

TEST(Math3d, RotationsAboutEachAxisAndTheYXZCompositeAgreeWithGLM)
{
	for (double angle : ANGLES)
	{
		// The angle is narrowed to float once, and GLM receives that same value, so both sides
		// rotate by the same amount.
		const float a = (float)angle;
		MatrixFP fp;
		MatrixFloat fl;
		const struct
		{
			void (MatrixFP::*fixedRotation)(float);
			void (MatrixFloat::*floatRotation)(float);
			glm::dvec3 axis;
		} axes[] = {{&MatrixFP::setRotX, &MatrixFloat::setRotX, X},
		            {&MatrixFP::setRotY, &MatrixFloat::setRotY, Y},
		            {&MatrixFP::setRotZ, &MatrixFloat::setRotZ, Z}};
		// The same matrices serve all three axes, so each setRot call must replace the whole
		// matrix rather than compose with the previous one.
		for (const auto& axis : axes)
		{
			(fp.*axis.fixedRotation)(a);
			(fl.*axis.floatRotation)(a);
			EXPECT_TRUE(near(rotation(a, axis.axis), fp, 1)) << angle;
			EXPECT_TRUE(near(rotation(a, axis.axis), fl)) << angle;
		}
	}
	const float a = 0.7f, b = -1.1f, c = 2.0f;
	MatrixFP composite;
	composite.setRotXYZ(a, b, c);
	// setRotXYZ takes the X, Y and Z angles in that order but must compose them as Y, then X, then
	// Z.
	const glm::dmat4 yxz = rotation(b, Y) * rotation(a, X) * rotation(c, Z);
	EXPECT_TRUE(near(yxz, composite, 6));
	// The X-Y-Z product must fail within the same tolerance, so a change of composition order
	// would be caught.
	EXPECT_FALSE(near(rotation(a, X) * rotation(b, Y) * rotation(c, Z), composite, 6)) << "another order";
}

TEST(Math3d, ProductsTransformsAndTranslationsAgreeWithGLM)
{
	const glm::dvec3 move(2.5, -1.0, 0.75), scale(1.5, 0.5, -2.0), point(1.25, -3.0, 2.0);
	// Applied to a point right to left: scale, then the Z, X and Y rotations, then translation.
	const glm::dmat4 expected = glm::translate(glm::dmat4(1.0), move) * rotation(0.4, Y) * rotation(-0.9, X) *
	                            rotation(1.3, Z) * glm::scale(glm::dmat4(1.0), scale);
	const glm::dvec3 moved = glm::dvec3(expected * glm::dvec4(point, 1.0));

	MatrixFP translate, turn, stretch;
	translate.setTranslate(fixed(move));
	turn.setRotXYZ(-0.9f, 0.4f, 1.3f);
	stretch.setScale(fixed(scale));
	const MatrixFP fp = translate * turn * stretch;
	// Error builds up through the products, so the matrix is allowed 16 steps and the transformed
	// point 64.
	EXPECT_TRUE(near(expected, fp, 16));
	EXPECT_TRUE(near(moved, fp * fixed(point), 64));
	MatrixFP stretchFromFloats;
	stretchFromFloats.setScale(floats(scale));
	// 1.5, 0.5 and -2.0 are exact in float and fixed point, so the scale from floats must match
	// exactly.
	EXPECT_TRUE(near(glm::scale(glm::dmat4(1.0), scale), stretchFromFloats, 0));

	MatrixFloat ftranslate, fx, fy, fz, fstretch;
	ftranslate.setTranslate(floats(move));
	fx.setRotX(-0.9f);
	fy.setRotY(0.4f);
	fz.setRotZ(1.3f);
	fstretch.setScale(floats(scale));
	// Separate axis rotations in Y, X, Z order give the same composite as setRotXYZ.
	const MatrixFloat fl = ftranslate * fy * fx * fz * fstretch;
	EXPECT_TRUE(near(expected, fl, 1e-5));
	EXPECT_TRUE(near(glm::vec3(moved), fl * floats(point), 1e-5f));
	// Converting the float matrix to fixed point may cost two steps per element.
	EXPECT_TRUE(near(expected, MatrixFP(fl), 2));

	// Subtracting moves back by what translating moved.
	MatrixFP back;
	back.setSubtract(fixed(move));
	// A translation followed by a subtraction of the same vector must return the point exactly.
	EXPECT_TRUE(near(point, back * (translate * fixed(point)), 0));
	MatrixFloat fback;
	fback.setSubtract(floats(move));
	EXPECT_TRUE(near(glm::vec3(point), fback * (ftranslate * floats(point))));

	// Stripping leaves the rotation and scale of the composite alone.
	MatrixFP stripped = fp;
	stripped.stripTranslation();
	// Only the translation column goes, so the result matches the product without the translate
	// factor.
	EXPECT_TRUE(near(rotation(0.4, Y) * rotation(-0.9, X) * rotation(1.3, Z) * glm::scale(glm::dmat4(1.0), scale),
	                 stripped, 16));
	MatrixFP identity;
	identity.setID();
	MatrixFloat fidentity;
	fidentity.setID();
	EXPECT_TRUE(near(glm::dmat4(1.0), identity, 0));
	EXPECT_TRUE(near(glm::dmat4(1.0), fidentity, 0));
}

TEST(Math3d, QuaternionsAgreeWithGLM)
{
	// Normalised in double before conversion, so both sides describe the same unit rotation.
	const glm::dquat p = glm::normalize(glm::dquat(0.8, 0.2, -0.5, 0.3));
	const glm::dquat q = glm::normalize(glm::dquat(-0.1, 0.7, 0.4, -0.6));
	const QuaternionFP fp = fixed(p), fq = fixed(q);
	const QuaternionFloat lp = floats(p), lq = floats(q);

	EXPECT_TRUE(near(p * q, fp * fq, 6));
	// Each input component is truncated by under one step, so a sum or difference of two may be
	// off by up to two.
	EXPECT_TRUE(near(p + q, fp + fq, 2));
	EXPECT_TRUE(near(p - q, fp - fq, 2));
	EXPECT_TRUE(near(p * 0.5, fp * toFixedPoint(0.5), 1));
	EXPECT_TRUE(near(p * q, (lp * lq).convertToFixedPoint(), 2));
	EXPECT_TRUE(near(p + q, (lp + lq).convertToFixedPoint(), 1));
	EXPECT_TRUE(near(p - q, (lp - lq).convertToFixedPoint(), 1));
	EXPECT_TRUE(near(p * 0.5, (lp * 0.5f).convertToFixedPoint(), 1));

	QuaternionFloat unnormalised{1.0f, VectorFloat(2.0f, -2.0f, 4.0f)};
	unnormalised.normalize();
	// Worked: (1, 2, -2, 4) has length 5, so normalising gives (0.2, 0.4, -0.4, 0.8).
	EXPECT_TRUE(near(glm::normalize(glm::dquat(1, 2, -2, 4)), unnormalised.convertToFixedPoint(), 2));

	for (const glm::dquat& rotationOf : {p, q})
	{
		const glm::dmat3 cast = glm::mat3_cast(rotationOf);
		glm::dmat4 readRowForColumn(1.0);
		// Writing cast[i][j] into [j][i] transposes the 3x3 into the top left of an identity 4x4,
		// leaving the fourth row and column as in the identity.
		for (int i = 0; i < 3; i++)
			for (int j = 0; j < 3; j++)
				readRowForColumn[j][i] = cast[i][j];
		// The fixed-point conversion may be off by eight steps per element, the float one by two.
		EXPECT_TRUE(near(readRowForColumn, quaternionToMatrixFP(fixed(rotationOf)), 8));
		EXPECT_TRUE(near(readRowForColumn, quaternionToMatrixFP(floats(rotationOf)), 2));
	}
}
