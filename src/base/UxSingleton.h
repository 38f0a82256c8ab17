// One lazily created instance of T per process, never destroyed (controls
// keep pointers into it until the process ends).
#ifndef UI_BASE_UXSINGLETON_H
#define UI_BASE_UXSINGLETON_H

template<class T>
class UxSingleton
{
public:
	static T* getInstance()
	{
		static T* const instance = new T();
		return instance;
	}

private:
	UxSingleton() = delete;
};

#endif
