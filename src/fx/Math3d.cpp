/*
 * Float and 16.16 fixed-point vectors, 4×4 matrices and quaternions. The Form templates build
 * identity, scale, translation, rotation, product and transform once for both element types. The
 * mul and one overloads pick fpmul or a plain multiply, and 0x10000 or 1.0. Matrices act on column
 * vectors (x, y, z, 1): translation sits in column 3, and row 3 is never read by transform. Float
 * values are clamped to the int32 range when converted to fixed point.
 */
#include "fx/Math3d.h"

#include "fx/FixedPoint.h"

#include <cmath>
#include <limits>

namespace
{
	// 1.0 in 16.16.
	constexpr std::int32_t FIXED_ONE = 0x10000;

	// Overloads are chosen by element type, so the shared templates multiply fixed values with
	// rounding back to 16.16 and floats directly.
	std::int32_t mul(std::int32_t a, std::int32_t b)
	{
		return fpmul(a, b);
	}

	float mul(float a, float b)
	{
		return a * b;
	}

	// Defined only for int32 and float, so any other element type fails to link.
	template<class T>
	T one();

	template<>
	std::int32_t one<std::int32_t>()
	{
		return FIXED_ONE;
	}

	template<>
	float one<float>()
	{
		return 1.0f;
	}

	// Rows first: m[row][column].
	template<class T>
	using Form = T[4][4];

	template<class T>
	void setDiagonal(Form<T>& m, T x, T y, T z)
	{
		// All sixteen entries are zeroed before the diagonal is set, so nothing from an earlier
		// use survives.
		for (int i = 0; i < 4; i++)
			for (int j = 0; j < 4; j++)
				m[i][j] = 0;
		m[0][0] = x;
		m[1][1] = y;
		m[2][2] = z;
		m[3][3] = one<T>();
	}

	template<class T>
	void setIdentity(Form<T>& m)
	{
		setDiagonal(m, one<T>(), one<T>(), one<T>());
	}

	template<class T>
	void setTranslation(Form<T>& m, T x, T y, T z)
	{
		// The offset goes in column 3, which transform adds: (1, 2, 3) moves the origin to (1, 2,
		// 3).
		setIdentity(m);
		m[0][3] = x;
		m[1][3] = y;
		m[2][3] = z;
	}

	// The identity turned in the plane of axes i and j: m[i][j] = -sin.
	template<class T>
	void setRotation(Form<T>& m, int i, int j, T cosine, T sine)
	{
		setIdentity(m);
		// For i = 1 and j = 2: y' = cos·y − sin·z and z' = sin·y + cos·z. At 90° this turns (0, 1,
		// 0) into (0, 0, 1).
		m[i][i] = cosine;
		m[i][j] = -sine;
		m[j][i] = sine;
		m[j][j] = cosine;
	}

	template<class T>
	void multiply(const Form<T>& a, const Form<T>& b, Form<T>& r)
	{
		for (int i = 0; i < 4; i++)
			for (int j = 0; j < 4; j++)
			{
				// Each fixed-point product is already scaled back by fpmul, so the sum stays in
				// 16.16.
				T sum = 0;
				for (int k = 0; k < 4; k++)
					sum += mul(a[i][k], b[k][j]);
				r[i][j] = sum;
			}
	}

	template<class T, class V>
	V transform(const Form<T>& m, const V& v)
	{
		V r;
		// Row 3 is ignored and w is taken as 1, so column 3 adds the translation; there is no
		// perspective divide.
		r.x = mul(m[0][0], v.x) + mul(m[0][1], v.y) + mul(m[0][2], v.z) + m[0][3];
		r.y = mul(m[1][0], v.x) + mul(m[1][1], v.y) + mul(m[1][2], v.z) + m[1][3];
		r.z = mul(m[2][0], v.x) + mul(m[2][1], v.y) + mul(m[2][2], v.z) + m[2][3];
		return r;
	}

	template<class T>
	void quaternionRotation(T w, T x, T y, T z, Form<T>& m)
	{
		// The integer 2 scales the raw 16.16 value directly, so 2 * mul stays in 16.16.
		const T xx = 2 * mul(x, x), yy = 2 * mul(y, y), zz = 2 * mul(z, z);
		const T xy = 2 * mul(x, y), xz = 2 * mul(x, z), yz = 2 * mul(y, z);
		const T wx = 2 * mul(w, x), wy = 2 * mul(w, y), wz = 2 * mul(w, z);
		setIdentity(m);
		// The entries form a rotation only when w² + x² + y² + z² is 1. For w = 1 and x = y = z =
		// 0 the result is the identity.
		m[0][0] = one<T>() - yy - zz;
		m[0][1] = xy + wz;
		m[0][2] = xz - wy;
		m[1][0] = xy - wz;
		m[1][1] = one<T>() - xx - zz;
		m[1][2] = yz + wx;
		m[2][0] = xz + wy;
		m[2][1] = yz - wx;
		m[2][2] = one<T>() - xx - yy;
	}

	// Splits off and rejoins the vector part for the product formula.
	VectorFP vectorOf(const QuaternionFP& q)
	{
		return VectorFP{q.x, q.y, q.z};
	}

	QuaternionFP quaternionOf(std::int32_t w, const VectorFP& v)
	{
		return QuaternionFP{w, v.x, v.y, v.z};
	}
}

std::int32_t toFixedPoint(double value)
{
	// The value is scaled by 65536, so 1.5 gives 98304. NaN gives 0, values outside the range
	// saturate, and the cast truncates toward zero.
	const double scaled = value * FIXED_ONE;
	if (std::isnan(scaled))
		return 0;
	if (scaled >= (double)std::numeric_limits<std::int32_t>::max())
		return std::numeric_limits<std::int32_t>::max();
	if (scaled <= (double)std::numeric_limits<std::int32_t>::min())
		return std::numeric_limits<std::int32_t>::min();
	return (std::int32_t)scaled;
}

float toFloat(std::int32_t value)
{
	// Multiplies by the reciprocal of 65536 instead of dividing.
	return (float)value * (1.0f / FIXED_ONE);
}

// ----- Fixed-point vectors.

VectorFP operator+(const VectorFP& a, const VectorFP& b)
{
	return VectorFP{a.x + b.x, a.y + b.y, a.z + b.z};
}

VectorFP operator-(const VectorFP& a, const VectorFP& b)
{
	return VectorFP{a.x - b.x, a.y - b.y, a.z - b.z};
}

VectorFP operator-(const VectorFP& a)
{
	return VectorFP{-a.x, -a.y, -a.z};
}

std::int32_t operator*(const VectorFP& a, const VectorFP& b)
{
	// Each product is rounded on its own before the sum.
	return fpmul(a.x, b.x) + fpmul(a.y, b.y) + fpmul(a.z, b.z);
}

VectorFP operator^(const VectorFP& a, const VectorFP& b)
{
	// The cross product a × b: (1, 0, 0) × (0, 1, 0) gives (0, 0, 1).
	return VectorFP{fpmul(a.y, b.z) - fpmul(a.z, b.y), fpmul(a.z, b.x) - fpmul(a.x, b.z),
	                fpmul(a.x, b.y) - fpmul(a.y, b.x)};
}

VectorFP operator*(std::int32_t scalar, const VectorFP& a)
{
	return VectorFP{fpmul(scalar, a.x), fpmul(scalar, a.y), fpmul(scalar, a.z)};
}

// ----- Float vectors.

void VectorFloat::set(float newX, float newY, float newZ)
{
	x = newX;
	y = newY;
	z = newZ;
}

void VectorFloat::set(const VectorFP& v)
{
	set(toFloat(v.x), toFloat(v.y), toFloat(v.z));
}

VectorFP VectorFloat::convertToFixedPoint() const
{
	return VectorFP{toFixedPoint(x), toFixedPoint(y), toFixedPoint(z)};
}

float VectorFloat::length() const
{
	return std::sqrt(x * x + y * y + z * z);
}

void VectorFloat::normalize()
{
	const float l = length();
	// A zero-length vector is left as it is instead of being divided by zero.
	if (l > 0.0f)
		set(x / l, y / l, z / l);
}

bool VectorFloat::readFromFile(std::FILE* file)
{
	float read[3];
	// Reads three floats in the host's byte order; on a short read the vector is unchanged and the
	// result is false.
	if (std::fread(read, sizeof(float), 3, file) != 3)
		return false;
	set(read[0], read[1], read[2]);
	return true;
}

VectorFloat operator*(float scalar, const VectorFloat& a)
{
	return VectorFloat(scalar * a.x, scalar * a.y, scalar * a.z);
}

VectorFloat operator+(const VectorFloat& a, const VectorFloat& b)
{
	return VectorFloat(a.x + b.x, a.y + b.y, a.z + b.z);
}

VectorFloat operator-(const VectorFloat& a, const VectorFloat& b)
{
	return VectorFloat(a.x - b.x, a.y - b.y, a.z - b.z);
}

VectorFloat operator-(const VectorFloat& a)
{
	return VectorFloat(-a.x, -a.y, -a.z);
}

float operator*(const VectorFloat& a, const VectorFloat& b)
{
	return a.x * b.x + a.y * b.y + a.z * b.z;
}

VectorFloat operator^(const VectorFloat& a, const VectorFloat& b)
{
	return VectorFloat(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// ----- Float matrices.

void MatrixFloat::setID()
{
	setIdentity(form);
}

void MatrixFloat::setScale(const VectorFloat& v)
{
	setDiagonal(form, v.x, v.y, v.z);
}

void MatrixFloat::setTranslate(const VectorFloat& v)
{
	setTranslation(form, v.x, v.y, v.z);
}

void MatrixFloat::setSubtract(const VectorFloat& v)
{
	// Translates by −v, so v itself maps to the origin.
	setTranslation(form, -v.x, -v.y, -v.z);
}

void MatrixFloat::setRotX(float angle)
{
	setRotation(form, 1, 2, std::cos(angle), std::sin(angle));
}

void MatrixFloat::setRotY(float angle)
{
	// The axis order 2, 0 gives z' = cos·z − sin·x and x' = sin·z + cos·x.
	setRotation(form, 2, 0, std::cos(angle), std::sin(angle));
}

void MatrixFloat::setRotZ(float angle)
{
	setRotation(form, 0, 1, std::cos(angle), std::sin(angle));
}

MatrixFloat operator*(const MatrixFloat& a, const MatrixFloat& b)
{
	MatrixFloat r;
	// r = a·b, so (a * b) * v applies b first.
	multiply(a.form, b.form, r.form);
	return r;
}

VectorFloat operator*(const MatrixFloat& m, const VectorFloat& v)
{
	return transform(m.form, v);
}

// ----- Fixed-point matrices.

MatrixFP::MatrixFP(const MatrixFloat& m)
{
	// Each entry goes through toFixedPoint, so entries too large for 16.16 saturate.
	for (int i = 0; i < 4; i++)
		for (int j = 0; j < 4; j++)
			form[i][j] = toFixedPoint(m.form[i][j]);
}

void MatrixFP::setID()
{
	setIdentity(form);
}

void MatrixFP::setScale(const VectorFloat& v)
{
	setScale(v.convertToFixedPoint());
}

void MatrixFP::setScale(const VectorFP& v)
{
	setDiagonal(form, v.x, v.y, v.z);
}

void MatrixFP::setTranslate(const VectorFP& v)
{
	setTranslation(form, v.x, v.y, v.z);
}

void MatrixFP::setSubtract(const VectorFP& v)
{
	setTranslation(form, -v.x, -v.y, -v.z);
}

void MatrixFP::stripTranslation()
{
	// Zeroing column 3 and row 3 leaves only the 3×3 part, so a transformed vector is turned and
	// scaled but not moved.
	for (int i = 0; i < 3; i++)
	{
		form[i][3] = 0;
		form[3][i] = 0;
	}
	form[3][3] = FIXED_ONE;
}

void MatrixFP::setRotX(float angle)
{
	// The cosine and sine are taken in double and then converted: an angle of 0 gives 65536 and 0.
	setRotation(form, 1, 2, toFixedPoint(std::cos((double)angle)), toFixedPoint(std::sin((double)angle)));
}

void MatrixFP::setRotY(float angle)
{
	setRotation(form, 2, 0, toFixedPoint(std::cos((double)angle)), toFixedPoint(std::sin((double)angle)));
}

void MatrixFP::setRotZ(float angle)
{
	setRotation(form, 0, 1, toFixedPoint(std::cos((double)angle)), toFixedPoint(std::sin((double)angle)));
}

void MatrixFP::setRotXYZ(float a, float b, float c)
{
	MatrixFP x, y, z;
	x.setRotX(a);
	y.setRotY(b);
	// The product y · x · z applies the Z turn first, then X, then Y.
	z.setRotZ(c);
	*this = y * x * z;
}

MatrixFP operator*(const MatrixFP& a, const MatrixFP& b)
{
	MatrixFP r;
	multiply(a.form, b.form, r.form);
	return r;
}

VectorFP operator*(const MatrixFP& m, const VectorFP& v)
{
	return transform(m.form, v);
}

// ----- Quaternions.

QuaternionFP operator+(const QuaternionFP& a, const QuaternionFP& b)
{
	return QuaternionFP{a.w + b.w, a.x + b.x, a.y + b.y, a.z + b.z};
}

QuaternionFP operator-(const QuaternionFP& a, const QuaternionFP& b)
{
	return QuaternionFP{a.w - b.w, a.x - b.x, a.y - b.y, a.z - b.z};
}

QuaternionFP operator*(const QuaternionFP& a, std::int32_t scalar)
{
	// The scalar is a 16.16 value, so 0x8000 halves each part.
	return QuaternionFP{fpmul(a.w, scalar), fpmul(a.x, scalar), fpmul(a.y, scalar), fpmul(a.z, scalar)};
}

QuaternionFP operator*(const QuaternionFP& a, const QuaternionFP& b)
{
	const VectorFP va = vectorOf(a), vb = vectorOf(b);
	// Hamilton product: w = wa·wb − va·vb and v = wa·vb + wb·va + va × vb. With a = i and b = j
	// the result is w = 0 and v = (0, 0, 1), which is k.
	return quaternionOf(fpmul(a.w, b.w) - va * vb, a.w * vb + b.w * va + (va ^ vb));
}

QuaternionFP QuaternionFloat::convertToFixedPoint() const
{
	return quaternionOf(toFixedPoint(w), v.convertToFixedPoint());
}

void QuaternionFloat::normalize()
{
	// v * v is the dot product, so the scale is one over the quaternion's length.
	const float scale = 1.0f / std::sqrt(w * w + v * v);
	w *= scale;
	v = scale * v;
}

QuaternionFloat operator+(const QuaternionFloat& a, const QuaternionFloat& b)
{
	return QuaternionFloat{a.w + b.w, a.v + b.v};
}

QuaternionFloat operator-(const QuaternionFloat& a, const QuaternionFloat& b)
{
	return QuaternionFloat{a.w - b.w, a.v - b.v};
}

QuaternionFloat operator*(const QuaternionFloat& a, float scalar)
{
	return QuaternionFloat{a.w * scalar, scalar * a.v};
}

QuaternionFloat operator*(const QuaternionFloat& a, const QuaternionFloat& b)
{
	return QuaternionFloat{a.w * b.w - a.v * b.v, a.w * b.v + b.w * a.v + (a.v ^ b.v)};
}

MatrixFP quaternionToMatrixFP(const QuaternionFloat& q)
{
	MatrixFloat rotation;
	// Built in float and converted afterwards, so each entry is rounded only once.
	quaternionRotation(q.w, q.v.x, q.v.y, q.v.z, rotation.form);
	return MatrixFP(rotation);
}

MatrixFP quaternionToMatrixFP(const QuaternionFP& q)
{
	MatrixFP rotation;
	// Built directly in 16.16, so each entry carries fpmul's rounding.
	quaternionRotation(q.w, q.x, q.y, q.z, rotation.form);
	return rotation;
}
