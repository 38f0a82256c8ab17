// Vectors, 4x4 matrices and quaternions in 16.16 fixed point and in
// single-precision floating point, for software 3-D effects. Matrices are
// stored row after row with the translation in the fourth column; every
// set operation leaves the last row (0, 0, 0, 1). Fixed-point products go
// through fpmul; a float becomes fixed point as int(65536 * value),
// truncating (values past the 32-bit range give its nearest end), and
// fixed point becomes float as value / 65536.
#ifndef FX_MATH3D_H
#define FX_MATH3D_H

#include <cstdint>
#include <cstdio>

std::int32_t toFixedPoint(double value);
float toFloat(std::int32_t value);

struct VectorFP
{
	std::int32_t x, y, z;
};

VectorFP operator+(const VectorFP& a, const VectorFP& b);
VectorFP operator-(const VectorFP& a, const VectorFP& b);
VectorFP operator-(const VectorFP& a);
// The dot product.
std::int32_t operator*(const VectorFP& a, const VectorFP& b);
// The cross product.
VectorFP operator^(const VectorFP& a, const VectorFP& b);
// Each component times the 16.16 scalar.
VectorFP operator*(std::int32_t scalar, const VectorFP& a);

struct VectorFloat
{
	float x, y, z;

	// Leaves the components unset.
	VectorFloat() {}
	VectorFloat(float x, float y, float z) : x(x), y(y), z(z) {}
	explicit VectorFloat(const VectorFP& v) { set(v); }

	void set(float newX, float newY, float newZ);
	void set(const VectorFP& v);
	VectorFP convertToFixedPoint() const;
	float length() const;
	// Divides by the length when it is above 0, else leaves the vector.
	void normalize();
	// Three raw 4-byte floats, x, y and z; false when the file ends first
	// (the vector is then left as it was).
	bool readFromFile(std::FILE* file);
};

VectorFloat operator*(float scalar, const VectorFloat& a);
VectorFloat operator+(const VectorFloat& a, const VectorFloat& b);
VectorFloat operator-(const VectorFloat& a, const VectorFloat& b);
VectorFloat operator-(const VectorFloat& a);
float operator*(const VectorFloat& a, const VectorFloat& b);
VectorFloat operator^(const VectorFloat& a, const VectorFloat& b);

struct MatrixFloat
{
	float form[4][4];

	void setID();
	// The diagonal (x, y, z, 1).
	void setScale(const VectorFloat& v);
	// The identity with the fourth column (x, y, z, 1).
	void setTranslate(const VectorFloat& v);
	// The identity with the fourth column (-x, -y, -z, 1).
	void setSubtract(const VectorFloat& v);
	// Rotations by an angle in radians, sine and cosine in single
	// precision.
	void setRotX(float angle);
	void setRotY(float angle);
	void setRotZ(float angle);
};

MatrixFloat operator*(const MatrixFloat& a, const MatrixFloat& b);
// The three first rows applied to (x, y, z, 1); no division.
VectorFloat operator*(const MatrixFloat& m, const VectorFloat& v);

struct MatrixFP
{
	std::int32_t form[4][4];

	// Leaves the elements unset.
	MatrixFP() {}
	explicit MatrixFP(const MatrixFloat& m);

	void setID();
	void setScale(const VectorFloat& v);
	void setScale(const VectorFP& v);
	void setTranslate(const VectorFP& v);
	void setSubtract(const VectorFP& v);
	// The fourth column and the last row become (0, 0, 0, 1).
	void stripTranslation();
	// Rotations by an angle in radians, sine and cosine in double
	// precision.
	void setRotX(float angle);
	void setRotY(float angle);
	void setRotZ(float angle);
	// The rotation about Y by b, times that about X by a, times that
	// about Z by c.
	void setRotXYZ(float a, float b, float c);
};

MatrixFP operator*(const MatrixFP& a, const MatrixFP& b);
VectorFP operator*(const MatrixFP& m, const VectorFP& v);

struct QuaternionFP
{
	std::int32_t w, x, y, z;
};

QuaternionFP operator+(const QuaternionFP& a, const QuaternionFP& b);
QuaternionFP operator-(const QuaternionFP& a, const QuaternionFP& b);
QuaternionFP operator*(const QuaternionFP& a, std::int32_t scalar);
// The Hamilton product.
QuaternionFP operator*(const QuaternionFP& a, const QuaternionFP& b);

struct QuaternionFloat
{
	float w;
	VectorFloat v;

	QuaternionFP convertToFixedPoint() const;
	// All four components times 1 / |q|.
	void normalize();
};

QuaternionFloat operator+(const QuaternionFloat& a, const QuaternionFloat& b);
QuaternionFloat operator-(const QuaternionFloat& a, const QuaternionFloat& b);
QuaternionFloat operator*(const QuaternionFloat& a, float scalar);
QuaternionFloat operator*(const QuaternionFloat& a, const QuaternionFloat& b);

// The rotation matrix of a unit quaternion, in fixed point, transposed
// against the textbook form (m01 = 2xy + 2wz); the float form computes in
// floating point and converts each element.
MatrixFP quaternionToMatrixFP(const QuaternionFloat& q);
MatrixFP quaternionToMatrixFP(const QuaternionFP& q);

#endif
